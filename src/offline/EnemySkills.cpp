// Enemy: the six boss skills (the Skill state's sequences) and the effect clocks.
#include "match/GameManager.h"
#include "match/MatchCharacter.h"
#include "offline/Enemy.h"
#include "offline/Skill.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"

namespace bf {

namespace {

// The clock passed `at` this frame.
bool Crossed(float before, float now, float at) { return before < at && now >= at; }

void PlayParticles(GameObject* go, bool play) {
    if (!go)
        return;
    for (ParticleSystem* p : go->GetComponentsInChildren<ParticleSystem>())
        play ? p->Play(false) : p->Stop(false);
}

// Null is accepted, so callers can pass a child lookup's result unchecked. Both shapes are tried
// because Boss3 and Boss4 use boxes, Boss5 and Boss6 spheres.
void EnableCollider(GameObject* go, bool on) {
    if (!go)
        return;
    if (auto* box = go->GetComponent<BoxCollider>())
        box->SetEnabled(on);
    if (auto* sphere = go->GetComponent<SphereCollider>())
        sphere->SetEnabled(on);
}

GameObject* LastChild(GameObject* go) {
    const int n = go ? go->transform().childCount() : 0;
    return n > 0 ? &go->transform().GetChild(n - 1)->gameObject() : nullptr;
}

} // namespace

// Advances timeSkill and hands the boss's step the value from before this frame, so that events
// tested with Crossed fire once, on the frame whose clock passes them, however long that frame is.
// The step ends the skill by setting status to Idle.
void Enemy::StepSkill() {
    if (animator) {
        animator->SetBool("Walk", false);
        animator->SetBool("Run", false);
    }
    isResistanceEffect = true;
    sp = 0;
    Stand();
    const bool waitsForAnimation = type == Type::Boss4 || type == Type::Boss5 || type == Type::Boss6;
    if (waitsForAnimation && !isStartSkill) {
        // Set until the cast state is reached: a swing still playing clears it on its way.
        if (animator)
            animator->SetBool("Skill", true);
        // Must name the state that SkillState picks in EnemyTemplates.cpp (2 for Attack02, 3 for
        // Attack03); with another name the wait would not end.
        const char* state = type == Type::Boss5 ? "Attack03" : "Attack02";
        isStartSkill = !animator || animator->GetCurrentAnimatorStateInfo(0).IsName(state);
        if (!isStartSkill)
            return;
        // The clock starts at the cast state, not at the order, so the time spent waiting isn't
        // counted.
        timeSkill = 0;
    }
    const float before = timeSkill;
    timeSkill += Time::deltaTime();
    switch (type) {
    case Type::Boss1: StepBoss1(before); break;
    case Type::Boss3: StepBoss3(before); break;
    case Type::Boss4: StepBoss4(before); break;
    case Type::Boss5: StepBoss5(before); break;
    case Type::Boss6: StepBoss6(before); break;
    default: status = Status::Idle; break; // Boss2 charges instead; Boss7 has no skill
    }
}

// The sequence's first frame: the effect shows, the cast animation is ordered.
static bool FirstFrame(bool& once) {
    // Reading the flag clears it, so the first-frame work isn't repeated until other code sets it
    // again.
    const bool first = once;
    once = false;
    return first;
}

void Enemy::StepBoss1(float before) {
    if (FirstFrame(onceTimeSkill)) {
        ShowEffect(true);
        isDisableEffect = true;
        // Restarts the effect's own clock, which StepEffectClock uses to hide it later,
        // independently of timeSkill.
        timeEffect = 0;
        if (animator)
            animator->SetBool("Skill", true);
    }
    // The body is the figure (child 0) and its hit colliders (child 1): both vanish.
    if (Crossed(before, timeSkill, kBoss1Vanish))
        for (int i : {0, 1})
            SetChildActive(&gameObject(), i, false);
    if (timeSkill >= kBoss1Reappear) {
        for (int i : {0, 1})
            SetChildActive(&gameObject(), i, true);
        TeleportInFrontOfPlayer();
        timeAttack = maxTimeAttack;
        status = Status::Idle;
    }
}

// The point 6 units in front of the local player, moved onto the navigation mesh within
// a few units; where nothing is found there the boss stays where it stood.
void Enemy::TeleportInFrontOfPlayer() {
    GameManager* match = GameManager::Instance;
    MatchCharacter* player = match ? match->mainPlayer.Get() : nullptr;
    if (!player)
        return;
    const Transform& p = player->transform();
    const Vector3 wanted = p.position() + p.forward() * kBoss1Distance;
    Vector3 onMesh = wanted;
    NavMesh* mesh = engine().Get<NavMesh>();
    if (!mesh || !mesh->SamplePosition(wanted, kTeleportSearch, onMesh))
        return;
    if (nav && nav->isOnNavMesh())
        nav->Warp(onMesh);
    transform().SetPosition(onMesh);
}

void Enemy::StepBoss3(float) {
    GameObject* effect = ChildAt(&gameObject(), 4);
    if (FirstFrame(onceTimeSkill)) {
        onceTimeSkillBox = true;
        ShowEffect(true);
        EnableCollider(effect, false);
        isDisableEffect = true;
        timeEffect = 0;
        if (animator)
            animator->SetBool("Skill", true);
    }
    if (target && timeSkill < kBoss3Face)
        FaceTarget(target->transform().position());
    // A flag guards this test, since timeSkill stays past kBoss3Open for the rest of the skill;
    // Boss3 doesn't use the earlier clock value.
    if (timeSkill >= kBoss3Open && onceTimeSkillBox) {
        onceTimeSkillBox = false;
        EnableCollider(effect, true);
    }
    if (timeSkill >= kBoss3End) {
        EnableCollider(effect, false);
        status = Status::Idle;
    }
}

void Enemy::StepBoss4(float before) {
    GameObject* effect = ChildAt(&gameObject(), 4);
    GameObject* crab = ChildAt(effect, 0);
    if (Crossed(before, timeSkill, kBoss4Open)) {
        // The claw is a child of the hidden effect, so the effect is made active before the claw's
        // particles and collider are started.
        ShowEffect(true);
        PlayParticles(crab, true);
        EnableCollider(crab, true);
        isDisableEffect = true;
        timeEffect = 0;
    }
    // Turning stops at kBoss4Face; from then on the claw, which sits in front of the body, keeps
    // its direction even if the target moves.
    if (target && timeSkill < kBoss4Face)
        FaceTarget(target->transform().position());
    if (Crossed(before, timeSkill, kBoss4Close))
        EnableCollider(crab, false);
    if (timeSkill >= kBoss4End) {
        EnableCollider(crab, false);
        status = Status::Idle;
    }
}

void Enemy::StepBoss5(float before) {
    // Without a target or a registered template no strike is made, yet the clock still runs on to
    // kBoss5End.
    if (Crossed(before, timeSkill, kBoss5Create) && target && engine().HasTemplate(skillBoss5)) {
        const Transform& t = target->transform();
        const Vector3 at{t.position().x, 0, t.position().z}; // on the ground, whatever floor the target is on
        goSkill = engine().Instantiate(skillBoss5, at, t.rotation());
        if (GameObject* strike = LastChild(goSkill)) {
            EnableCollider(strike, false);
            // The template can't know its owner, so damage and boss are filled in on each new
            // strike.
            if (auto* skill = strike->GetComponent<Skill>()) {
                skill->damage = damageSkill;
                skill->boss = this;
            }
        }
        engine().Destroy(goSkill.Get(), kBoss5StrikeLife);
    }
    if (target && timeSkill < kBoss5Face)
        FaceTarget(target->transform().position());
    if (Crossed(before, timeSkill, kBoss5Open))
        EnableCollider(LastChild(goSkill), true);
    if (timeSkill >= kBoss5End)
        status = Status::Idle;
}

void Enemy::StepBoss6(float before) {
    if (Crossed(before, timeSkill, kBoss6Show) && skillBoss6) {
        // Counts the pulses still owed, one per cast; StepEffectClock takes one off per finished
        // pulse. A second cast 3 s into the first pulse makes the count 2 and restarts the clock,
        // so the ring burns for 12 s more instead of 3.
        countSkill += 1;
        skillBoss6->SetActive(true);
        if (auto* skill = skillBoss6->GetComponent<Skill>()) {
            skill->damage = damageSkill;
            skill->boss = this;
        }
        PlayParticles(skillBoss6, true);
        isDisableEffect = true;
        timeEffect = 0;
    }
    if (target && timeSkill < kBoss6Face)
        FaceTarget(target->transform().position());
    if (timeSkill >= kBoss6End)
        status = Status::Idle;
}

// Subtracts whole 2 s cycles: 3.5 - 2 * 1 = 1.5 is off, 4.5 - 2 * 2 = 0.5 is on. The cast drops
// the fraction, which suits times from 0 up.
bool Enemy::Boss6PulseOn(float t) {
    // On for 1.2 s, off for 0.8 s, three times over the 6 s pulse.
    const float inCycle = t - 2.0f * static_cast<float>(static_cast<int>(t / 2.0f));
    return inCycle < 1.2f;
}

// Runs on its own clock so that an effect can outlast the skill that started it. Clearing
// isDisableEffect marks that no effect is left to end.
void Enemy::StepEffectClock() {
    timeEffect += Time::deltaTime();
    auto hideAt = [this](float at) {
        if (timeEffect < at)
            return;
        ShowEffect(false);
        if (type == Type::Boss4)
            PlayParticles(ChildAt(&gameObject(), 4, 0), false);
        isDisableEffect = false;
        timeEffect = 0;
    };
    switch (type) {
    case Type::Boss1: hideAt(kBoss1EffectTime); break;
    case Type::Boss3: hideAt(kBoss3EffectTime); break;
    case Type::Boss4: hideAt(kBoss4EffectTime); break;
    case Type::Boss6:
        if (timeEffect >= kBoss6Pulse) {
            timeEffect = 0;
            countSkill -= 1;
            // The last pulse leaves the switch in this branch, before the collider is set again;
            // with pulses left, the clock restarts at 0 and the volume opens at once.
            if (countSkill <= 0) {
                countSkill = 0;
                if (skillBoss6)
                    skillBoss6->SetActive(false);
                isDisableEffect = false;
                break;
            }
        }
        EnableCollider(skillBoss6, Boss6PulseOn(timeEffect));
        break;
    default: isDisableEffect = false; break;
    }
}

void Enemy::ShowEffect(bool show) {
    GameObject* effect = ChildAt(&gameObject(), 4);
    // Returning early when nothing changes keeps running particles from being restarted.
    if (!effect || effect->activeSelf() == show)
        return;
    effect->SetActive(show);
    PlayParticles(effect, show);
}

// Finds the volume whether or not it is enabled, by the same child positions the templates build.
// The result is null for types without a volume, and for Boss5 when no strike exists.
Collider* Enemy::SkillCollider() const {
    GameObject* volume = nullptr;
    switch (type) {
    case Type::Boss3: volume = ChildAt(this, 4); break;
    case Type::Boss4: volume = ChildAt(this, 4, 0); break;
    case Type::Boss5: volume = LastChild(goSkill.Get()); break;
    case Type::Boss6: volume = skillBoss6.Get(); break;
    default: break;
    }
    if (!volume)
        return nullptr;
    if (auto* box = volume->GetComponent<BoxCollider>())
        return box;
    return volume->GetComponent<SphereCollider>();
}

} // namespace bf
