#pragma once
// Turns the animator's states and phases into the block figure's joint rotations, every
// frame after the animator has advanced (LateUpdate), and then lets IKPlayer add its
// arm offsets. The rotations it writes are absolute, so nothing accumulates:
//
//   layer 0  walk, run, back-walk and strafe cycles by phase; the death fall
//   layer 1  the hit flinch        layer 2  the jump tuck
//   layer 3  the weapon hold by WeaponType_int
//   layer 4  the spine's pitch: Body_Vertical_f x 90°, upward for positive values; the
//            spine carries the head, the arms, the gun holders and the camera anchors
//   layer 5  the shot recoil and the reload gesture
//
// It also carries the hit boxes, which live under `listBodyCollider` (so that a hit box's
// grandparent is the character) and follow their joints from here.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {

class Animator;
class IKPlayer;

class FigurePoser : public Component {
public:
    enum Joint {
        Figure, Hips, Spine, Head,
        ShoulderL, ArmL, ForearmL, HandL,
        ShoulderR, ArmR, ForearmR, HandR,
        UpLegL, LegL, FootL, UpLegR, LegR, FootR,
        kJointCount
    };
    // The joint objects' names, by Joint.
    static std::string_view JointName(Joint joint);
    // The joint's object anywhere below `root` (the enemies' posers find theirs so too).
    static GameObject* FindJoint(Transform& root, Joint joint);
    // Degrees the spine bends (about its x axis) for a Body_Vertical_f value.
    static float SpineBend(float bodyVertical) { return -bodyVertical * 90; }

    Ref<GameObject> joints[kJointCount];

    // `box` keeps its place relative to `joint` as it is now.
    void Follow(GameObject& box, GameObject& joint);

    void Awake() override;
    void LateUpdate() override;

private:
    struct Follower {
        Ref<GameObject> box, joint;
        Vector3 position;
        Quaternion rotation;
    };
    void Pose(const Animator& animator);
    void Set(Joint joint, Vector3 euler);
    void Add(Joint joint, Vector3 euler);

    Vector3 euler_[kJointCount];
    Vector3 restHips_{0, 0.9f, 0};
    std::vector<Follower> followers_;
    Ref<Animator> animator_;
    Ref<IKPlayer> ik_;
};

} // namespace bf
