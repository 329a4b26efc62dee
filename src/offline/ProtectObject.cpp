/*
 * Holds a defended object's health, takes enemy swings off it and ends the match as lost when the
 * last such object falls. A swing arrives through OnTriggerEnter, which finds the enemy from the
 * attack box and passes its damage to TakeHit; that calls Fall at most once, then DrawBars. The
 * same bar width goes to the object's own canvas and to the match's panel.
 */
#include "offline/ProtectObject.h"

#include <algorithm>

#include "character/EnemyAttacker.h"
#include "content/Layers.h"
#include "match/GameManager.h"
#include "offline/WorldBars.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bf {

void ProtectObject::Start() {
    Transform* canvasT = transform().Find("Canvas");
    GameObject* canvas = canvasT ? &canvasT->gameObject() : nullptr;
    bar = RectOf(ChildAt(canvas, 0, 0, 0));
    hpText = TextOf(ChildAt(canvas, 0, 1));
    MakeTouchTransparent(canvas);
    // 25 health a level over 1000: level 12 gives 1300, and from level 40 it stays at 2000.
    maxHP = hp = static_cast<float>(std::min(25 * GameManager::OfflineLevel() + 1000, 2000));
    if (Transform* box = transform().Find("BoxCollider"))
        engine().Destroy(&box->gameObject());
    DrawBars();
}

void ProtectObject::OnTriggerEnter(Collider* other) {
    if (!other || other->gameObject().tag() != tag::AttackBox)
        return;
    // The damage figure sits on the box's parent; a box with no parent, or with no EnemyAttacker
    // there, does nothing.
    Transform* parent = other->transform().parent();
    if (auto* enemy = parent ? parent->gameObject().GetComponent<EnemyAttacker>() : nullptr)
        TakeHit(enemy->damageAttack);
}

void ProtectObject::TakeHit(float damageAttack) {
    hp -= damageAttack;
    if (hp <= 0 && onceTime)
        Fall();
    DrawBars();
}

static bool Destroyed(const Ref<GameObject>& entry) {
    const ProtectObject* object = entry ? entry->GetComponent<ProtectObject>() : nullptr;
    return !object || object->isDestroy;
}

void ProtectObject::Fall() {
    onceTime = false;
    isDestroy = true;
    hp = 0;
    const int n = transform().childCount();
    // With 5 children, 2 and 3 are hidden and 4 is shown. The lower bound of 0 covers an object
    // with fewer than three.
    for (int i = std::max(0, n - 3); i < n; ++i)
        transform().GetChild(i)->gameObject().SetActive(i == n - 1);
    GameManager* match = GameManager::Instance;
    // `isDestroy` is set above, so this object counts itself here; an entry whose object is gone
    // counts too.
    if (match && std::all_of(match->listProtectObject.begin(), match->listProtectObject.end(), Destroyed)) {
        match->statusGame = GameManager::StatusGame::End;
        match->isOfflineWin = false;
    }
}

void ProtectObject::DrawBars() {
    const float width = kBarWidth * std::max(hp, 0.0f) / maxHP;
    SetBarWidth(bar, width);
    SetHealthText(hpText, hp, maxHP);
    GameManager* match = GameManager::Instance;
    // Without a match RectOf gets null and SetBarWidth skips the panel.
    SetBarWidth(RectOf(match ? ChildAt(match->offlineUI.Get(), 5, id, 2, 0) : nullptr), width);
}

void ProtectObject::Expose(FieldRegistry::Builder<ProtectObject>& f) {
    f.Field("id", &ProtectObject::id)
        .Field("hp", &ProtectObject::hp)
        .Field("maxHP", &ProtectObject::maxHP)
        .Field("isDestroy", &ProtectObject::isDestroy)
        .Field("barWidth", [](const ProtectObject& p) { return p.bar ? p.bar->sizeDelta.x : -1.0f; });
}

} // namespace bf
