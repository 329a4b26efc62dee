#pragma once
// What the menu asks of the weapon on its preview character. `ShowWeapon`, in the weapons
// library (which the menu cannot include), derives from it and sets `Instance`; until it
// exists every call is skipped.
#include "platform/core/Component.h"
#include "platform/core/Static.h"

namespace bf {

class WeaponPreview : public Component {
public:
    static inline StaticRef<WeaponPreview> Instance;

    // Shows weapon `id` in the character's hand, posed for its family.
    virtual void SetWeapon(int id) = 0;
    // Shows the weapon shown last again, so that a new skin takes the pose.
    virtual void SetWeapon() = 0;
};

} // namespace bf
