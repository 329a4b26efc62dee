/*
 * Serves a player who walks into the prop, then makes it wait out a recharge. OnTriggerEnter hands
 * the player to Serve, which heals or refills and restarts the clock; Update runs the clock and
 * sets `isReady` again. That flag gates both: Update idles while it is true, and Serve refuses
 * while it is false. A refill reads stored weapon data and writes the match's ammunition texts.
 */
#include "offline/SupportProp.h"

#include <array>

#include "character/GunRefill.h"
#include "character/Player.h"
#include "content/Layers.h"
#include "match/GameManager.h"
#include "offline/WorldBars.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/Prefs.h"
#include "profile/StatFormula.h"

namespace bf {

void SupportProp::Start() {
    time = maxTime;
    isReady = true;
    Transform* canvasT = transform().Find("Canvas");
    GameObject* canvas = canvasT ? &canvasT->gameObject() : nullptr;
    bar = RectOf(ChildAt(canvas, 0, 0, 0));
    MakeTouchTransparent(canvas);
    SetBarWidth(bar, kBarWidth);
    if (type == Type::Ammo)
        if (GameObject* pickup = ChildAt(&gameObject(), 0))
            if (auto* sphere = pickup->GetComponent<SphereCollider>())
                engine().Destroy(sphere);
}

void SupportProp::Update() {
    if (isReady)
        return;
    time += Time::deltaTime();
    // 60 of 120 seconds draws the bar 607.5 wide. The prop turns ready in the first frame past
    // `maxTime`.
    if (time <= maxTime)
        SetBarWidth(bar, kBarWidth * time / maxTime);
    else
        isReady = true;
}

void SupportProp::OnTriggerEnter(Collider* other) {
    if (!other || other->gameObject().tag() != tag::Player)
        return;
    // Serving hangs on the entry itself: a player who stays inside through the recharge is not
    // served from here until entering again.
    if (auto* character = other->gameObject().GetComponent<Player>())
        Serve(*character);
}

// Both guns full again from their stored levels, the HUD's ammunition as the stored
// stats give it, and the armor full.
void SupportProp::RefillAmmo(Player& character) {
    const std::array<int, 2> ids = RefillGuns(character);
    GameManager* match = GameManager::Instance;
    Text* texts[] = {match ? match->ammoText1.Get() : nullptr, match ? match->ammoText2.Get() : nullptr};
    // Slot i of the refilled guns goes with text i and with pair i here, current ammunition first,
    // then the maximum.
    int* counts[][2] = {{&ammo1, &maxAmmo1}, {&ammo2, &maxAmmo2}};
    for (size_t i = 0; i < 2; ++i) {
        // A negative id is skipped, as it would index `key::LevelWeapon` out of range.
        if (ids[i] < 0)
            continue;
        idGun = ids[i];
        levelGun = Prefs::Get(key::LevelWeapon[idGun]);
        const AmmoLoad load = StatFormula::WeaponCard(idGun);
        *counts[i][0] = load.currentAmmo;
        *counts[i][1] = load.maxAmmo;
        if (texts[i])
            texts[i]->text = load.Text();
    }
    character.armor = character.maxArmor;
}

bool SupportProp::Serve(Player& character) {
    if (!isReady)
        return false;
    player = &character;
    if (type == Type::HP) {
        // A player at full health leaves the prop ready, so no recharge is spent. An ammunition
        // prop makes no such check and is used up even by full guns.
        if (character.hp >= character.maxHp)
            return false;
        character.hp = character.maxHp;
    } else {
        RefillAmmo(character);
    }
    time = 0;
    isReady = false;
    SetBarWidth(bar, 0);
    return true;
}

void SupportProp::Expose(FieldRegistry::Builder<SupportProp>& f) {
    f.Field("type", &SupportProp::type)
        .Field("isReady", &SupportProp::isReady)
        .Field("time", &SupportProp::time)
        .Field("maxTime", &SupportProp::maxTime)
        .Field("barWidth", [](const SupportProp& s) { return s.bar ? s.bar->sizeDelta.x : -1.0f; });
}

} // namespace bf
