#pragma once
// What the emitter gives every projectile it launches, bullet or grenade: the damage, the
// weapon id for the kill feed, the shooter, and the projectile kind it was made as.
#include "platform/core/Component.h"
#include "weapons/WeaponHit.h"

namespace bf {

class Projectile : public Component {
public:
    float damage = 0;
    Ref<Player> player; // the shooter, while its character lives
    int idGun = 0;
    int kind = -1;      // index into the emitter's bombList
    Shooter shooter;    // team, view id and name as they were at launch

    void Arm(float damageValue, Player* shooterPlayer, int idGunShot, int kindShot);
};

} // namespace bf
