#pragma once
// Turns an enemy's animator states and phases into its block figure's joint rotations
// after the animator advanced (LateUpdate), as FigurePoser does for the characters:
//
//   IdleNormal, IdleBattle   a slow sway; in battle crouched with the arms raised
//   WalkFWD, Run             the leg and arm cycles; zombies reach forward
//   Attack01                 a downward swing of both arms
//   Attack02                 the cast: arms thrown wide and up, then swept forward
//   Attack03                 the slam: arms raised overhead, then brought down
//   Die, Death_01/02         the fall (backward, or forward for Death_02)
//   layer 1 Hit              the flinch
//
// The rotations are absolute, so nothing accumulates.
#include "character/FigurePoser.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {

class Animator;

class EnemyPoser : public Component {
public:
    using Joint = FigurePoser::Joint;

    Ref<GameObject> joints[FigurePoser::kJointCount];
    bool reachForward = false; // zombies walk with their arms out

    void Awake() override;
    void LateUpdate() override;

private:
    void Pose(const Animator& animator);
    void Set(Joint joint, Vector3 euler) { euler_[joint] = euler; }
    void Add(Joint joint, Vector3 euler) { euler_[joint] += euler; }

    Vector3 euler_[FigurePoser::kJointCount];
    Vector3 restHips_{0, 0.9f, 0};
    Ref<Animator> animator_;
};

} // namespace bf
