#pragma once
// The weapon in the menu preview character's hand: one display model per weapon id
// (`listWeapon`), only the shown one active, and the character posed for its family
// (the animator's "WeaponType_int" and "Body_Vertical_f", IKPlayer's handgun arm).
// A scene singleton and the menu's WeaponPreview.
#include <vector>

#include "menu/WeaponPreview.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"

namespace bf {

class Animator;
class IKPlayer;

class ShowWeapon : public WeaponPreview {
public:
    static inline StaticRef<ShowWeapon> Instance;

    Ref<Animator> animator;
    Ref<IKPlayer> iKPlayer;
    int idWeapon = 0;
    std::vector<Ref<GameObject>> listWeapon; // by weapon id
    int idTypeGunAnimation = 0;              // "WeaponType_int"

    // Sets Instance and finds the animator and IKPlayer on its object.
    void Awake() override;

    // Shows `id` alone; ids 0..20 set the family (id 21, the flashlight, keeps the one
    // before), then the weapon layer starts "NoWeapon" again from its beginning.
    void SetWeapon(int id) override;
    void SetWeapon() override;

    static void Expose(FieldRegistry::Builder<ShowWeapon>& f);
};

} // namespace bf
