#pragma once
// The enemy templates of the offline modes: "Zombie1", "Zombie2" and "Zombie3" (three
// looks on the block figure) and "Boss1" .. "Boss7" (larger figures). Children of the
// root, in order:
//
//   0 "Figure"     the block figure (its own hit boxes removed)
//   1 "Body"       the hit colliders, tag "Enemy" on layer Enemy, with an EnemyMeshCollider
//   2 "AttackBox"  the melee volume: a trigger box in front, off until a swing
//   3 "Canvas"     name #0/#0, health bar #0/#1/#0, skill bar #0/#2/#0 (1215 x 60)
//   4 "Effect"     bosses: the effect object of their skill, hidden (Boss3's carries the
//                  "SkillBox", Boss4's child 0 the "SkillBoxCrab")
//   5 "SkillLoop"  Boss6: its pulsing "SkillBoxLoop" volume, hidden
//
// "Boss5Strike" is Boss5's ground strike; its last child is the "SkillBoxSeparate" sphere.
// The root carries the Enemy, a navigation agent, an Animator and a kinematic body (so
// that its triggers meet static volumes).
#include <memory>

namespace bf {

class AnimatorController;
class Engine;

// Layer 0 "Base Layer": IdleNormal, IdleBattle, WalkFWD, Run, Attack01, Attack02,
// Attack03, Die, Death_01, Death_02; layer 1 "Hit Layer": Empty, Hit. "Attack" enters
// Attack01; "Skill" enters Attack02 (bosses 4 and 6) or Attack03 (boss 5); each attack
// returns to IdleBattle by exit time.
std::shared_ptr<const AnimatorController> EnemyController(int skillState);

// The enemy templates, and the mission components "OfflineGameplay" attaches to its
// offline roots.
void RegisterOfflineTemplates(Engine& engine);
// The exported fields of the folder's components.
void RegisterOfflineFields();

} // namespace bf
