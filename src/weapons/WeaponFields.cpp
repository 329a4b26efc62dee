#include "weapons/WeaponFields.h"

#include "weapons/Gun.h"
#include "weapons/GunItem.h"
#include "weapons/ParentGunItem.h"
#include "weapons/ShowWeapon.h"
#include "weapons/SpawnBullet.h"

namespace bf {

void RegisterWeaponFields() {
    FieldRegistry::Expose<Gun>("Gun");
    FieldRegistry::Expose<SpawnBullet>("SpawnBullet");
    FieldRegistry::Expose<GunItem>("GunItem");
    FieldRegistry::Expose<ParentGunItem>("ParentGunItem");
    FieldRegistry::Expose<ShowWeapon>("ShowWeapon");
}

} // namespace bf
