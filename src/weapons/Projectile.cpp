/*
 * Copies one launch's values into a projectile, keeping the shooter both as a reference and as a
 * snapshot.
 */
#include "weapons/Projectile.h"

#include "character/Player.h"

namespace bf {

void Projectile::Arm(float damageValue, Player* shooterPlayer, int idGunShot, int kindShot) {
    damage = damageValue;
    player = shooterPlayer;
    shooter = Shooter::Of(shooterPlayer);
    idGun = idGunShot;
    kind = kindShot;
}

} // namespace bf
