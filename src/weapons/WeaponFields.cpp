#include "weapons/WeaponFields.h"

#include "character/Player.h"
#include "weapons/ExplodingProjectile.h"
#include "weapons/FlameCollision.h"
#include "weapons/Gun.h"
#include "weapons/Laser.h"
#include "weapons/GunItem.h"
#include "weapons/ParentGunItem.h"
#include "weapons/ProjectileScript.h"
#include "weapons/ShowWeapon.h"
#include "weapons/SpawnBullet.h"

namespace bf {

void RegisterWeaponFields() {
    FieldRegistry::Expose<Gun>("Gun");
    FieldRegistry::Expose<SpawnBullet>("SpawnBullet");
    FieldRegistry::Expose<ExplodingProjectile>("ExplodingProjectile");
    FieldRegistry::Expose<ProjectileScript>("ProjectileScript");
    FieldRegistry::Expose<FlameCollision>("FlameCollision");
    FieldRegistry::Expose<Laser>("Laser");
    FieldRegistry::Expose<GunItem>("GunItem");
    FieldRegistry::Expose<ParentGunItem>("ParentGunItem");
    FieldRegistry::Expose<ShowWeapon>("ShowWeapon");
    // The character's weapon half joins its own fields here, where the guns are known:
    // the weapon ids of both slots and of the gun in hand (-1 for none).
    auto player = FieldRegistry::Register<Player>("Player");
    Player::Expose(player);
    auto idOf = [](const Ref<Gun>& gun) { return gun ? gun->idGun : -1; };
    player.Field("gun1", [idOf](const Player& p) { return idOf(p.gun1); })
        .Field("gun2", [idOf](const Player& p) { return idOf(p.gun2); })
        .Field("currentGun", [idOf](const Player& p) { return idOf(p.currentGun); })
        .Field("idGunPickup", &Player::idGunPickup)
        .Field("isCanPickup", &Player::isCanPickup);
}

} // namespace bf
