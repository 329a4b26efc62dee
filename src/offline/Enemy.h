#pragma once
// A zombie or a boss of the offline modes: its stats by type and level, its brain (Idle,
// Move, Attack; Skill is entered when the skill bar is full), its death, its bars and the
// hit rule the weapons apply. It always hunts the local player; a zombie of a Protect
// mission also goes for the protected object the controller assigned it at spawn.
//
// Template layout: child 1 is the body, whose colliders (tag "Enemy") are the hit
// colliders; "AttackBox" is the melee volume, a child of the root; "Canvas" holds the
// name text at #0/#0, the health bar at #0/#1/#0 and the skill bar at #0/#2/#0; bosses 1,
// 3, 4 and 7 carry an effect object at child 4.
//
// The animator's bools "Attack" and "Skill" are set by the brain and cleared by it again
// once layer 0 has entered an attack state, so each order starts one swing (the
// controllers route "Attack" into "Attack01" and "Skill" into "Attack02"/"Attack03" and
// return by exit time). The attack box is switched on at each swing and off again when
// the swing is over, so whatever it touches sees it leave and enter again.
//
// [SECTION] Enumerations, fields   Type, LevelZombie, Status; stats, clocks, flags
// [SECTION] Lifecycle              Start (stats on creation), Update (the brain)
// [SECTION] Operations             HandleHit, FaceTarget, ResetAttackBoxCollider
// [SECTION] Skills (EnemySkills.cpp) the six boss skills and their effect clocks
//
// Skill volumes: Boss3 opens a box on its effect (child 4, "SkillBox"); Boss4 one on the
// effect's child 0 ("SkillBoxCrab"); Boss5 creates `skillBoss5` under its target, whose
// last child is a sphere with a Skill ("SkillBoxSeparate"); Boss6 shows `skillBoss6`, a
// child with a Skill that pulses ("SkillBoxLoop"). Boss1 teleports, Boss2 charges.
#include <string>

#include "character/EnemyAttacker.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {

class Animator;
class Collider;
class GameObject;
class NavMeshAgent;
class RectTransform;
class Transform;

class Enemy : public EnemyAttacker {
public:
    // --- [SECTION] Enumerations, fields ----------------------------------------------
    enum class Type : int32_t { Zombie = 0, Boss1, Boss2, Boss3, Boss4, Boss5, Boss6, Boss7 };
    enum class LevelZombie : int32_t { Level1 = 0, Level2, Level3, Level4 };
    enum class Status : int32_t { Idle = 0, Move, Attack, Skill };

    static constexpr float kBarWidth = 1215;
    static constexpr float kSwingTime = 0.5f; // the attack box stays on this long per swing

    Ref<GameObject> target;
    Ref<NavMeshAgent> nav;
    Ref<GameObject> myTransform;
    Ref<Animator> animator;
    Ref<RectTransform> hpBar, skillBar;
    Type type = Type::Zombie;
    LevelZombie levelZombie = LevelZombie::Level1;
    Status status = Status::Idle;
    float hp = 100, maxHp = 100;
    float sp = 0, maxSP = 100;
    float speedRegenSP = 1;
    bool isDeath = false;
    bool onceTimeDeath = true;
    bool isDisableEffect = false;
    float timeEffect = 0;
    float timeMove = 0, maxTimeMove = 2;
    float timeAttack = 0, maxTimeAttack = 0;
    float timeSkill = 0;
    float distanceAttack = 3;
    float distanceSkill = 30;
    bool isHitAnimation = false;
    bool isResistanceEffect = false;
    float tempHP = -1, tempSP = -1;
    float extraSP = 0;
    bool isActiveRun = false;
    float timeActiveRun = 0;
    bool onceTimeSkill = true, onceTimeSkillAnimation = true, onceTimeSkillBox = true, isStartSkill = false;
    std::string skillBoss5;     // Boss5: the template of its ground strike
    Ref<GameObject> skillBoss6; // Boss6: its pulsing volume, a hidden child
    Ref<GameObject> goSkill;    // Boss5: the live strike
    int countSkill = 0;         // Boss6: casts whose volume still pulses

    Enemy() {
        damageAttack = 10;
        damageSkill = 50;
    }

    // --- [SECTION] Lifecycle -----------------------------------------------------------
    // Stats on creation from the level (the wave in survival), and the bars.
    void Start() override;
    void Update() override;

    // --- [SECTION] Operations ----------------------------------------------------------
    // The hit rule of the weapons: hp and skill points, and the hit reaction on layer 1
    // unless resistant. The dead ignore hits.
    void HandleHit(float damage);
    // Turns toward `position` on the horizontal plane, a fifth of the way per call.
    void FaceTarget(Vector3 position);
    // Switches the attack box on for one swing.
    void ResetAttackBoxCollider();
    void SetTrueResistanceEffect() { isResistanceEffect = true; }

    bool IsBoss() const { return type != Type::Zombie; }
    // Agent and animator speeds of the movement order (the charge of Boss2 included).
    float AgentSpeed() const;
    float AnimatorSpeed() const;

    // --- [SECTION] Skills -----------------------------------------------------------
    // Seconds of each boss's skill: when the volume opens and closes, and when the cast
    // ends. Boss4, Boss5 and Boss6 count from reaching their attack state.
    static constexpr float kBoss1Vanish = 0.5f, kBoss1Reappear = 0.7f, kBoss1Distance = 6;
    static constexpr float kBoss1EffectTime = 1.8f;
    static constexpr float kBoss3Face = 0.75f, kBoss3Open = 1, kBoss3End = 3, kBoss3EffectTime = 2.5f;
    static constexpr float kBoss4Open = 0.3f, kBoss4Face = 0.1f, kBoss4Close = 1.5f, kBoss4End = 3;
    static constexpr float kBoss4EffectTime = 2.5f;
    static constexpr float kBoss5Create = 0.1f, kBoss5Face = 0.5f, kBoss5Open = 1.4f, kBoss5End = 2;
    static constexpr float kBoss5StrikeLife = 1.9f;
    static constexpr float kBoss6Show = 0.2f, kBoss6Face = 0.5f, kBoss6End = 1, kBoss6Pulse = 6;
    static constexpr float kChargeTime = 6;
    // How far from the point in front of the player Boss1 may land on the navigation mesh.
    static constexpr float kTeleportSearch = 3;

    // The collider of the boss's own skill volume (Boss3, Boss4, Boss5's live strike,
    // Boss6), or null.
    Collider* SkillCollider() const;
    // Whether Boss6's volume is on at `timeEffect` seconds of its pulse.
    static bool Boss6PulseOn(float timeEffect);

    static void Expose(FieldRegistry::Builder<Enemy>& f);

private:
    void ApplyStats();
    void HandleDeath();
    void DrawBars();
    void ReadAnimationStates();
    void DecideIdle();
    // The skill decision of Idle and Move: true when it chose a state.
    void DecideBySkillBar(float distance);
    void StepMove();
    void StepAttack();
    void StepSkill();
    // One frame of the boss's own sequence; `before` is the skill clock before this frame.
    void StepBoss1(float before);
    void StepBoss3(float before);
    void StepBoss4(float before);
    void StepBoss5(float before);
    void StepBoss6(float before);
    void StepEffectClock();
    void ShowEffect(bool show);
    void TeleportInFrontOfPlayer();
    void Stand();
    float DistanceToTarget() const;
    void RetargetProtect();

    Ref<GameObject> attackBox_;
    float swingLeft_ = 0; // seconds the attack box stays on
};

} // namespace bf
