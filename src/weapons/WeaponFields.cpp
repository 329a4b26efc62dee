#include "weapons/WeaponFields.h"

#include "weapons/ExplodingProjectile.h"
#include "weapons/FlameCollision.h"
#include "weapons/Gun.h"
#include "weapons/Laser.h"
#include "weapons/GunItem.h"
#include "weapons/ParentGunItem.h"
#include "weapons/ProjectileScript.h"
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
}

} // namespace bf
