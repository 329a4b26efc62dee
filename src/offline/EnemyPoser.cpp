/*
 * Rebuilds an enemy's pose in each LateUpdate from the animator's current states and phases. The
 * pose is gathered in a scratch array of Euler angles: the base layer's state sets entries, the
 * hit layer then adds its flinch, and only at the end are the angles written to the joints that
 * were found. The hips are also moved, relative to the position recorded in Awake, so they must be
 * at rest by then.
 */
#include "offline/EnemyPoser.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace bf {

namespace {

constexpr float kTau = 6.2831853f;
constexpr float kPi = 3.14159265f;
using J = FigurePoser::Joint;

bool Is(const AnimatorLayerPose& pose, std::string_view state) { return pose.state == state; }

// 0 → 1 → 0 over the phase, peaking at `peak`.
float Rise(float phase, float peak) {
    // The peak must lie strictly between 0 and 1, since the two sides divide by it and by 1 -
    // peak. With peak 0.35, phase 0.675 gives 1 - 0.325 / 0.65 = 0.5; the clamp keeps a phase
    // beyond 1 at 0.
    return phase < peak ? phase / peak : std::max(0.0f, 1 - (phase - peak) / (1 - peak));
}

} // namespace

void EnemyPoser::Awake() {
    animator_ = GetComponent<Animator>();
    for (int j = 0; j < FigurePoser::kJointCount; ++j)
        if (!joints[j])
            joints[j] = FigurePoser::FindJoint(transform(), static_cast<Joint>(j));
    if (joints[J::Hips])
        restHips_ = joints[J::Hips]->transform().localPosition();
}

void EnemyPoser::LateUpdate() {
    if (animator_ && animator_->controller())
        Pose(*animator_);
}

void EnemyPoser::Pose(const Animator& animator) {
    // Joints the current state doesn't set fall back to zero, and the flinch adds to a fresh
    // value.
    for (Vector3& e : euler_)
        e = {0, 0, 0};
    float bob = 0, drop = 0;
    const AnimatorLayerPose base = animator.GetLayerPose(0);
    const float phase = base.phase;
    const float s = std::sin(kTau * phase), c = std::cos(kTau * phase);

    if (Is(base, "WalkFWD") || Is(base, "Run")) {
        const bool run = Is(base, "Run");
        const float swing = run ? 45.0f : 28.0f;
        Set(J::UpLegL, {-swing * s, 0, 0});
        Set(J::UpLegR, {swing * s, 0, 0});
        // The clamp bends each knee during its own half of the cycle and never backwards: at phase
        // 0 the left walking knee is at 35 and the right at 0.
        Set(J::LegL, {(run ? 65.0f : 35.0f) * std::max(0.0f, c), 0, 0});
        Set(J::LegR, {(run ? 65.0f : 35.0f) * std::max(0.0f, -c), 0, 0});
        if (reachForward) {
            Set(J::ShoulderL, {-80 + 8 * s, 0, -6});
            Set(J::ShoulderR, {-80 - 8 * s, 0, 6});
        } else {
            // Each arm swings against the leg of its own side, at 80 percent of its angle: 36
            // degrees for a run.
            Set(J::ShoulderL, {swing * 0.8f * s, 0, 0});
            Set(J::ShoulderR, {-swing * 0.8f * s, 0, 0});
        }
        Set(J::Spine, {run ? 16.0f : 6.0f, 0, 0});
        // abs(s) peaks twice a cycle, so the body rises once per step.
        bob = std::abs(s) * (run ? 0.07f : 0.03f);
    } else if (Is(base, "IdleNormal")) {
        Set(J::Spine, {2 * s, 0, 1.5f * c});
        Set(J::Head, {0, 8 * s, 0});
        if (reachForward) {
            Set(J::ShoulderL, {-35, 0, -8});
            Set(J::ShoulderR, {-35, 0, 8});
        }
    } else if (Is(base, "IdleBattle")) {
        Set(J::Spine, {14, 0, 0});
        Set(J::ShoulderL, {-60 + 4 * s, 0, -25});
        Set(J::ShoulderR, {-60 - 4 * s, 0, 25});
        Set(J::ForearmL, {-40, 0, 0});
        Set(J::ForearmR, {-40, 0, 0});
        Set(J::UpLegL, {-15, 0, 0});
        Set(J::LegL, {25, 0, 0});
        Set(J::LegR, {15, 0, 0});
        drop = 0.06f;
    } else if (Is(base, "Attack01")) {
        // Raised by a third of the swing, then brought down hard in front.
        const float up = Rise(phase, 0.35f);
        // After the peak the raise fades out while the downswing fades in, so the arm moves
        // without a jump: -150 at phase 0.35, -75 - 20 = -95 at 0.675 and -40 at 1.
        const float arm = -150 * up - 40 * (1 - up) * (phase > 0.35f ? 1.0f : 0.0f);
        Set(J::ShoulderL, {arm, 0, -10});
        Set(J::ShoulderR, {arm, 0, 10});
        Set(J::Spine, {-10 * up + 25 * (phase > 0.35f ? 1 - up : 0.0f), 0, 0});
    } else if (Is(base, "Attack02")) {
        const float wide = Rise(phase, 0.3f);
        Set(J::ShoulderL, {-120 * wide, 0, -70 * wide});
        Set(J::ShoulderR, {-120 * wide, 0, 70 * wide});
        Set(J::Spine, {-18 * wide + 20 * (phase > 0.3f ? 1 - wide : 0.0f), 0, 0});
        Set(J::Head, {-15 * wide, 0, 0});
    } else if (Is(base, "Attack03")) {
        const float up = Rise(phase, 0.45f);
        const bool down = phase > 0.45f;
        Set(J::ShoulderL, {-175 * up - (down ? 60 * (1 - up) : 0.0f), 0, -8});
        Set(J::ShoulderR, {-175 * up - (down ? 60 * (1 - up) : 0.0f), 0, 8});
        Set(J::Spine, {-12 * up + (down ? 35 * (1 - up) : 0.0f), 0, 0});
        Set(J::UpLegL, {down ? -40 * (1 - up) : -30 * up, 0, 0});
        Set(J::LegL, {down ? 40 * (1 - up) : 50 * up, 0, 0});
        drop = down ? 0.15f * (1 - up) : 0;
    }
    float fall = 0;
    if (Is(base, "Die") || Is(base, "Death_01") || Is(base, "Death_02")) {
        // Complete at phase 0.56, after which the body lies still.
        fall = std::min(1.0f, phase * 1.8f);
        const float side = Is(base, "Death_02") ? 1.0f : -1.0f;
        // Squared so that the body tips slowly at first: half the fall gives 21 degrees, the whole
        // 85.
        Set(J::Figure, {side * 85 * fall * fall, 0, 0});
        Set(J::ShoulderL, {-60 * fall, 0, -30 * fall});
        Set(J::ShoulderR, {-60 * fall, 0, 30 * fall});
        Set(J::UpLegL, {-25 * fall, 0, 0});
        Set(J::LegL, {40 * fall, 0, 0});
    }

    const AnimatorLayerPose hit = animator.GetLayerPose(1);
    if (Is(hit, "Hit") && fall == 0) {
        const float flinch = std::sin(kPi * hit.phase);
        Add(J::Spine, {-18 * flinch, 0, 8 * flinch});
        Add(J::Head, {-15 * flinch, 0, 0});
        Add(J::ShoulderL, {20 * flinch, 0, 0});
        Add(J::ShoulderR, {20 * flinch, 0, 0});
    }

    for (int j = 0; j < FigurePoser::kJointCount; ++j)
        if (joints[j])
            joints[j]->transform().SetLocalEulerAngles(euler_[j]);
    // With the default rest height of 0.9, a finished fall leaves the hips at 0.6.
    if (joints[J::Hips])
        joints[J::Hips]->transform().SetLocalPosition(restHips_ + Vector3(0, bob - drop - 0.3f * fall, 0));
}

} // namespace bf
