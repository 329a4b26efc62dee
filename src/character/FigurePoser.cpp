/*
 * Computes the whole pose anew each frame from the animator's states, phases and parameters.
 * LateUpdate has Pose collect angles in euler_ and write them to the joints, then applies the arm
 * offsets, then moves the hit boxes. Within Pose the order of the layers is their priority: Set
 * replaces what an earlier layer wrote, Add stacks on top of it. Moving a block therefore changes
 * which layer wins.
 */
#include "character/FigurePoser.h"

#include <algorithm>
#include <cmath>

#include "character/CharacterAnimator.h"
#include "character/IKPlayer.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace bf {

namespace {

constexpr float kTau = 6.2831853f;
constexpr float kPi = 3.14159265f;

// Indexed by Joint, so the order must match the enum exactly; a swap would turn the wrong limb.
constexpr std::string_view kNames[FigurePoser::kJointCount] = {
    "Figure", "Hips_jnt", "Spine_jnt", "Head_jnt",
    "Shoulder_Left_jnt", "Arm_Left_jnt", "Forearm_Left_jnt", "Hand_Left_jnt",
    "Shoulder_Right_jnt", "Arm_Right_jnt", "Forearm_Right_jnt", "Hand_Right_jnt",
    "UpLeg_Left_jnt", "Leg_Left_jnt", "Foot_Left_jnt", "UpLeg_Right_jnt", "Leg_Right_jnt", "Foot_Right_jnt"};

// Searches depth first and leaves out `t` itself. With duplicate names the first in child order is
// returned, and null if there is none.
GameObject* FindDeep(Transform& t, std::string_view name) {
    for (Transform* c : t.children()) {
        if (c->gameObject().name() == name)
            return &c->gameObject();
        if (GameObject* found = FindDeep(*c, name))
            return found;
    }
    return nullptr;
}

bool Is(const AnimatorLayerPose& pose, std::string_view state) { return pose.state == state; }

} // namespace

std::string_view FigurePoser::JointName(Joint joint) { return kNames[joint]; }

GameObject* FigurePoser::FindJoint(Transform& root, Joint joint) { return FindDeep(root, kNames[joint]); }

// The box must still be a child of `joint` here, because its local pose is stored as the offset
// from that joint.
void FigurePoser::Follow(GameObject& box, GameObject& joint) {
    followers_.push_back({&box, &joint, box.transform().localPosition(), box.transform().localRotation()});
}

// Joints assigned beforehand are kept and only empty slots are searched for. One that is not found
// stays null and is skipped when the pose is written.
void FigurePoser::Awake() {
    animator_ = GetComponent<Animator>();
    ik_ = GetComponent<IKPlayer>();
    for (int j = 0; j < kJointCount; ++j)
        if (!joints[j])
            joints[j] = FindJoint(transform(), static_cast<Joint>(j));
    if (joints[Hips])
        restHips_ = joints[Hips]->transform().localPosition();
}

void FigurePoser::Set(Joint joint, Vector3 euler) { euler_[joint] = euler; }
void FigurePoser::Add(Joint joint, Vector3 euler) { euler_[joint] += euler; }

// The arm offsets come after Pose, which would overwrite them, and the boxes come last so that
// they follow the final joints. Without a controller the boxes still follow.
void FigurePoser::LateUpdate() {
    if (animator_ && animator_->controller())
        Pose(*animator_);
    if (ik_)
        ik_->ApplyOffsets();
    for (const Follower& f : followers_)
        if (f.box && f.joint) {
            const Transform& j = f.joint->transform();
            f.box->transform().SetPositionAndRotation(j.TransformPoint(f.position), j.rotation() * f.rotation);
        }
}

void FigurePoser::Pose(const Animator& animator) {
    // Starting from zero keeps Add from piling up over frames and straightens joints that no layer
    // touches.
    for (Vector3& e : euler_)
        e = {0, 0, 0};
    float bob = 0;

    // Layer 0: locomotion cycles and the death fall.
    const AnimatorLayerPose base = animator.GetLayerPose(0);
    const float s = std::sin(kTau * base.phase), c = std::cos(kTau * base.phase);
    const bool back = Is(base, "WalkBack_Static");
    if (Is(base, "Walk_Static") || back || Is(base, "Run_Static")) {
        const bool run = Is(base, "Run_Static");
        // Negative angles swing a limb forward. Running at phase 0.25, s is 1: the left thigh is
        // at -48, the right at 48, and the left arm goes back by 38.4. Walking backward flips the
        // sign, so the legs travel the other way.
        const float swing = (run ? 48 : 30) * (back ? -s : s);
        const float knee = run ? 70.0f : 40.0f;
        Set(UpLegL, {-swing, 0, 0});
        Set(UpLegR, {swing, 0, 0});
        // A knee bends during the half of the cycle in which c has its sign, so the two take
        // turns.
        Set(LegL, {knee * std::max(0.0f, c), 0, 0});
        Set(LegR, {knee * std::max(0.0f, -c), 0, 0});
        Set(ShoulderL, {swing * 0.8f, 0, 0});
        Set(ShoulderR, {-swing * 0.8f, 0, 0});
        Set(Spine, {run ? 12.0f : 3.0f, 0, 0});
        // The absolute value peaks twice per cycle, once for each step.
        bob = std::abs(s) * (run ? 0.06f : 0.03f);
    } else if (Is(base, "WalkLeft_Static") || Is(base, "WalkRight_Static")) {
        const float side = Is(base, "WalkLeft_Static") ? 1.0f : -1.0f;
        // The left leg steps out in the first half of the cycle and the right in the second;
        // `side` points both toward the direction of travel.
        Set(UpLegL, {0, 0, -side * 18 * std::max(0.0f, s)});
        Set(UpLegR, {0, 0, -side * 18 * std::max(0.0f, -s)});
        Set(LegL, {25 * std::max(0.0f, s), 0, 0});
        Set(LegR, {25 * std::max(0.0f, -s), 0, 0});
        bob = std::abs(s) * 0.03f;
    } else if (Is(base, "Idle")) {
        Set(Spine, {1.5f * s, 0, 0});
    }
    float fall = 0;
    if (Is(base, "Death")) {
        // Complete at phase 0.625, then held at 1. Squaring it below makes the fall speed up:
        // halfway, at 0.5, the figure has tipped 22 of its 88 degrees.
        fall = std::min(1.0f, base.phase * 1.6f);
        Set(Figure, {-88 * fall * fall, 0, 0});
        Set(UpLegL, {-20 * fall, 0, 0});
        Set(LegL, {35 * fall, 0, 0});
    }

    // Layer 2: the jump tuck; layer 1: the flinch.
    const AnimatorLayerPose jump = animator.GetLayerPose(2);
    if (!jump.state.empty() && jump.state != "Empty") {
        // Half a sine wave: 0 at takeoff, 1 in the middle, 0 at landing. Set replaces the gait's
        // legs, while the arms and spine keep theirs.
        const float tuck = std::sin(kPi * jump.phase);
        Set(UpLegL, {-45 * tuck, 0, 0});
        Set(UpLegR, {-30 * tuck, 0, 0});
        Set(LegL, {70 * tuck, 0, 0});
        Set(LegR, {55 * tuck, 0, 0});
    }
    const AnimatorLayerPose hit = animator.GetLayerPose(1);
    if (Is(hit, "Hit")) {
        const float flinch = std::sin(kPi * hit.phase);
        // Added to the gait's lean: at full flinch a runner's 12 becomes -2.
        Add(Spine, {-14 * flinch, 0, 6 * flinch});
        Add(Head, {-12 * flinch, 0, 0});
    }

    // Layer 3: the hold. A weapon brings both arms forward to the gun; a handgun holds
    // them straighter, the flashlight uses the right arm alone.
    const int kind = animator.GetInteger("WeaponType_int");
    // Replaces the arm swing of the gait, so the gun stays steady while walking. Once the death
    // fall has begun, the arms are let go.
    if (kind != kWeaponTypeNone && fall == 0) {
        Set(ShoulderR, {-86, 0, 0});
        Set(ForearmR, {-4, 0, 0});
        if (kind == kWeaponTypeHandgun) {
            Set(ShoulderL, {-84, 0, 28});
        } else if (kind != kWeaponTypeFlashlight) {
            Set(ShoulderL, {-70, 0, 32});
            Set(ForearmL, {-30, 0, 0});
        }
    }
    if (animator.GetInteger("Animation_int") == 4) { // caged: hands up
        // Comes after the hold, so raised hands win over a weapon.
        Set(ShoulderL, {-165, 0, -10});
        Set(ShoulderR, {-165, 0, 10});
    }

    // Layer 5: recoil and reload gestures.
    const AnimatorLayerPose weapon = animator.GetLayerPose(5);
    if (weapon.state.starts_with("Character_") && kind != kWeaponTypeNone) {
        // "Character_Rifle_Shoot_Reload" is the sniper's shot although its name contains "Reload".
        // The comparison is exact, so "Character_Rifle_Shoot_Reload 1" still counts as a reload.
        const bool reload = weapon.state.find("Reload") != std::string_view::npos &&
                            weapon.state != "Character_Rifle_Shoot_Reload";
        if (reload) {
            const float g = std::sin(kPi * weapon.phase);
            Add(ShoulderL, {55 * g, 0, -20 * g});
            Add(ForearmL, {-40 * g, 0, 0});
            Add(ShoulderR, {18 * g, 0, 0});
        } else {
            // Strongest at the first moment and fading evenly: the right shoulder goes from -95
            // through -90.5 at half time back to -86.
            const float kick = 1 - weapon.phase;
            Add(ShoulderR, {-9 * kick, 0, 0});
            Add(ShoulderL, {-6 * kick, 0, 0});
            Add(Spine, {-3 * kick, 0, 0});
        }
    }

    // Layer 4: the upper-body pitch, the look of the local player and of every copy.
    Add(Spine, {SpineBend(animator.GetFloat("Body_Vertical_f")), 0, 0});
    // Turns the head alone, 30 degrees for 0.5; the camera anchors hang on the spine and do not
    // turn with it.
    Add(Head, {0, 60 * animator.GetFloat("Head_Horizontal_f"), 0});

    for (int j = 0; j < kJointCount; ++j)
        if (joints[j])
            joints[j]->transform().SetLocalEulerAngles(euler_[j]);
    // Measured from the stored rest position, so the bob cannot drift. A finished fall lowers the
    // hips by 0.35.
    if (joints[Hips])
        joints[Hips]->transform().SetLocalPosition(restHips_ + Vector3(0, bob - 0.35f * fall, 0));
}

} // namespace bf
