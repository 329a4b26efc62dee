/*
 * Switches the preview character to one weapon: the matching display model is activated and the
 * others are hidden, then the id is looked up in a table of id ranges that yields the animator
 * values and the handgun flag. The no-argument SetWeapon repeats this for the stored idWeapon, so
 * a changed field takes effect after that call.
 */
#include "weapons/ShowWeapon.h"

#include "character/IKPlayer.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace bf {

namespace {

// The preview's pose by weapon family, ids 0..20.
struct Family {
    int first, last;
    int weaponType;     // "WeaponType_int"
    float bodyVertical; // "Body_Vertical_f"
    bool handgun;
};
// Ranges are inclusive and do not overlap, so at most one row matches: id 17 falls in 16..18 and
// gets type 8 with a tilt of -0.03.
constexpr Family kFamilies[] = {
    {0, 3, 2, 0, false},      {4, 4, 9, 0, false},      {5, 9, 2, 0, true},  {10, 15, 4, 0, false},
    {16, 18, 8, -0.03f, false}, {19, 19, 2, 0, false}, {20, 20, 2, 0, true},
};

constexpr int kWeaponLayer = 5;

} // namespace

void ShowWeapon::Awake() {
    Instance = this;
    WeaponPreview::Instance = this;
    animator = GetComponent<Animator>();
    iKPlayer = GetComponent<IKPlayer>();
}

void ShowWeapon::SetWeapon(int id) {
    idWeapon = id;
    for (size_t i = 0; i < listWeapon.size(); ++i)
        if (listWeapon[i])
            listWeapon[i]->SetActive(static_cast<int>(i) == id);
    for (const Family& f : kFamilies) {
        if (id < f.first || id > f.last)
            continue;
        idTypeGunAnimation = f.weaponType;
        if (animator)
            animator->SetFloat("Body_Vertical_f", f.bodyVertical);
        if (iKPlayer)
            iKPlayer->isHandgun = f.handgun;
    }
    if (animator) {
        animator->SetInteger("WeaponType_int", idTypeGunAnimation);
        animator->Play("NoWeapon", kWeaponLayer, 0);
    }
}

void ShowWeapon::SetWeapon() { SetWeapon(idWeapon); }

void ShowWeapon::Expose(FieldRegistry::Builder<ShowWeapon>& f) {
    f.Field("idWeapon", &ShowWeapon::idWeapon).Field("idTypeGunAnimation", &ShowWeapon::idTypeGunAnimation);
}

} // namespace bf
