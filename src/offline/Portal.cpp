/*
 * Runs a portal from its level-scaled health and wave size to its fall. While it stands, Update
 * counts up to the next wave and HandleHit takes damage off. A fatal hit only marks `isDestroy`;
 * the next Update sees the mark and calls HandleDestroyed, which counts the kill, shuts the
 * effects down and checks for victory. Without a GameManager instance the portal still runs, but
 * nothing is counted or won.
 */
#include "offline/Portal.h"

#include <algorithm>

#include "match/GameManager.h"
#include "offline/WorldBars.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bf {

void Portal::Start() {
    GameObject* canvas = transform().Find("Canvas") ? &transform().Find("Canvas")->gameObject() : nullptr;
    bar = RectOf(ChildAt(canvas, 0, 0, 0));
    hpText = TextOf(ChildAt(canvas, 0, 1));
    barCreateZombie = RectOf(ChildAt(canvas, 0, 2, 0));
    MakeTouchTransparent(canvas);
    const int level = GameManager::OfflineLevel();
    maxTime = 75;
    // One more zombie per seven levels: level 20 gives 20 / 7 = 2, so 5 a wave, and from level 49
    // it stays at 10. Health gains 50 a level, 3000 at level 20, and stops at 4500 from level 50.
    maxZombie = std::min(level / 7, 7) + 3;
    maxHP = hp = static_cast<float>(std::min(50 * level + 2000, 4500));
    SetBarWidth(bar, kBarWidth);
    SetBarWidth(barCreateZombie, kBarWidth);
    SetHealthText(hpText, hp, maxHP);
}

void Portal::Update() {
    if (isDestroy) {
        if (onceTime)
            HandleDestroyed();
        return;
    }
    time += Time::deltaTime();
    if (time >= maxTime) {
        if (GameManager* match = GameManager::Instance)
            match->CreateMultiZombie(maxZombie);
        // The clock restarts even with no match to send zombies, and the bar drawn below empties.
        // At 25 of 75 seconds that bar is 405 wide.
        time = 0;
    }
    SetBarWidth(barCreateZombie, kBarWidth * time / maxTime);
}

void Portal::HandleHit(float damage) {
    if (isDestroy)
        return;
    hp -= damage;
    HandleUI();
}

void Portal::HandleUI() {
    if (hp <= 0) {
        // Clamped before drawing: 30 health less a hit of 50 shows as 0, not -20.
        hp = 0;
        isDestroy = true;
    }
    SetBarWidth(bar, kBarWidth * hp / maxHP);
    SetHealthText(hpText, hp, maxHP);
}

// A portal that is gone (its entry reads null once it was removed) counts as destroyed.
static bool Destroyed(const Ref<GameObject>& entry) {
    const Portal* portal = entry ? entry->GetComponent<Portal>() : nullptr;
    return !portal || portal->isDestroy;
}

void Portal::HandleDestroyed() {
    // Cleared first, since Update can still run during the delay before removal and would
    // otherwise count this portal again.
    onceTime = false;
    GameManager* match = GameManager::Instance;
    if (match) {
        match->portalKilled += 1;
        if (match->rescuePortalText)
            match->rescuePortalText->text = GameManager::Counter(match->portalKilled);
    }
    Transform& t = transform();
    if (t.childCount() > 0)
        t.GetChild(t.childCount() - 1)->gameObject().SetActive(false);
    for (ParticleSystem* p : gameObject().GetComponents<ParticleSystem>())
        p->Stop(false);
    for (Transform* child : t.children())
        for (ParticleSystem* p : child->gameObject().GetComponents<ParticleSystem>())
            p->Stop(false);
    engine().Destroy(&gameObject(), kRemoveDelay);
    // This portal already has `isDestroy` set, so it counts as fallen although its object is still
    // there.
    if (match && std::all_of(match->listPortal.begin(), match->listPortal.end(), Destroyed)) {
        match->money += 50;
        match->statusGame = GameManager::StatusGame::End;
        match->isOfflineWin = true;
    }
}

void Portal::Expose(FieldRegistry::Builder<Portal>& f) {
    f.Field("hp", &Portal::hp)
        .Field("maxHP", &Portal::maxHP)
        .Field("maxZombie", &Portal::maxZombie)
        .Field("time", &Portal::time)
        .Field("maxTime", &Portal::maxTime)
        .Field("isDestroy", &Portal::isDestroy)
        .Field("barWidth", [](const Portal& p) { return p.bar ? p.bar->sizeDelta.x : -1.0f; })
        .Field("waveBarWidth", [](const Portal& p) { return p.barCreateZombie ? p.barCreateZombie->sizeDelta.x : -1.0f; });
}

} // namespace bf
