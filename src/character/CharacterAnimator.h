#pragma once
// The humanoid animator controller every block figure plays (characters, captives):
//
//   layer 0 "Base Layer"  "Idle", "Walk_Static", "Run_Static", "WalkBack_Static",
//                         "WalkLeft_Static", "WalkRight_Static", "Death" (any state, on Death_b)
//   layer 1 "Hit"         "Empty", "Hit" (back to "Empty" when it ends)
//   layer 2 "Jump"        "Empty", "Standing_Jump", "Walking_Jump", "Running_Jump" on Jump_b,
//                         chosen by Speed_f
//   layer 3 "Hold"        the weapon hold, posed from WeaponType_int
//   layer 4 "UpperBody"   the upper-body pitch, posed from Body_Vertical_f
//   layer 5 "Weapon"      "NoWeapon", the shot states and the reload states
//
// Locomotion switches without fades, so that a test (and the gait, which reads the state)
// sees a state the frame after its condition holds. Run starts above Speed_f 0.55: a held
// run button settles Speed_f at 0.633 before "Run_Static" is reached, which must exceed
// the threshold.
#include <memory>

namespace bf {

class AnimatorController;

// WeaponType_int: the hold and the shot and reload states of each weapon kind.
inline constexpr int kWeaponTypeNone = 0;
inline constexpr int kWeaponTypeHandgun = 1;
inline constexpr int kWeaponTypeAuto = 2;     // rifles and machine guns
inline constexpr int kWeaponTypeShotgun = 3;
inline constexpr int kWeaponTypeSniper = 4;
inline constexpr int kWeaponTypeLauncher = 5;
inline constexpr int kWeaponTypeSmg = 6;
inline constexpr int kWeaponTypeFlame = 7;
inline constexpr int kWeaponTypeFlashlight = 8;

inline constexpr float kRunThreshold = 0.55f;

// Shared read-only by every animator of the process.
std::shared_ptr<const AnimatorController> CharacterController();

} // namespace bf
