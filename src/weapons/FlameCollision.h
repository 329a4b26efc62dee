#pragma once
// The damage volume of a flame gun's flame (a trigger on "Ignore Raycast", active while the
// flame burns). Everything that stays inside takes the gun's damage in ticks: one shared
// timer, advanced by every collider inside, so several inside make the ticks come faster.
#include "platform/core/FieldRegistry.h"
#include "weapons/WeaponHit.h"

#include "platform/core/Component.h"

namespace bf {

class FlameCollision : public Component {
public:
    float time = 0;
    float maxTime = 0.25f; // seconds per damage tick
    float damage = 0;
    Ref<Player> player;
    int idGun = 0;
    Shooter shooter; // the holder as it was when the flame was lit

    // The gun lights the flame.
    void Light(float damageValue, Player* holder, int idGunFlame);

    void OnTriggerStay(Collider* other) override;

    static void Expose(FieldRegistry::Builder<FlameCollision>& f);
};

} // namespace bf
