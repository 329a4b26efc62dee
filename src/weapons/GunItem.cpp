/*
 * Finds the ground gun's root by searching up through the item's parents, and registers the weapon
 * id and counts as named fields.
 */
#include "weapons/GunItem.h"

#include "platform/core/GameObject.h"
#include "weapons/ParentGunItem.h"

namespace bf {

ParentGunItem* GunItem::Root() const { return gameObject().GetComponentInParent<ParentGunItem>(); }

void GunItem::Expose(FieldRegistry::Builder<GunItem>& f) {
    f.Field("idGun", &GunItem::idGun).Field("currentAmmo", &GunItem::currentAmmo).Field("maxAmmo", &GunItem::maxAmmo);
}

} // namespace bf
