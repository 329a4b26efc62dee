#pragma once
// A gun lying on the ground: the weapon id and the counts a character takes with it. It
// sits with its trigger volume and model two levels below the ground gun's root, which
// carries the ParentGunItem.
#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"

namespace bf {

class ParentGunItem;

class GunItem : public Component {
public:
    int idGun = 0;
    int currentAmmo = 0, maxAmmo = 0;

    // The ground gun this item belongs to, or null when the tree holds none: what a pickup
    // destroys.
    ParentGunItem* Root() const;

    static void Expose(FieldRegistry::Builder<GunItem>& f);
};

} // namespace bf
