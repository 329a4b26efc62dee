/*
 * Runs an offline enemy as a small state machine stepped once per frame. Start finds the parts and
 * derives the stats; Update then settles death, reads the animator, and lets Idle choose the next
 * state from the target's distance and the skill points. Attack falls back to Idle after each
 * swing, so Idle makes each new choice. Weapons act through HandleHit, which only changes numbers
 * and may start the hit reaction; the next Update turns those into a death or an interruption.
 */
#include "offline/Enemy.h"

#include <algorithm>
#include <cmath>

#include "match/GameManager.h"
#include "match/MatchCharacter.h"
#include "offline/ProtectObject.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bf {

namespace {

using G = GameManager;

// Gives null for a null parent or an index out of range, so nested lookups such as the bar paths
// end in null when a level is absent.
Transform* Child(Transform* t, int i) { return t && i >= 0 && i < t->childCount() ? t->GetChild(i) : nullptr; }
RectTransform* RectAt(Transform* t) { return t ? t->gameObject().GetComponent<RectTransform>() : nullptr; }
void SetWidth(RectTransform* bar, float width) {
    if (bar)
        bar->sizeDelta.x = width;
}

bool InAny(const AnimatorStateInfo& info, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return info.IsName(n); });
}
// Base-layer states in which a hit may interrupt the enemy again; ReadAnimationStates drops the
// resistance on them.
constexpr std::initializer_list<const char*> kCalmStates{"IdleNormal", "IdleBattle", "WalkFWD", "Run"};
constexpr std::initializer_list<const char*> kAttackStates{"Attack01", "Attack02", "Attack03"};

// A protected object with health left.
bool Standing(GameObject* object) {
    const ProtectObject* protect = object ? object->GetComponent<ProtectObject>() : nullptr;
    return protect && protect->hp > 0;
}

} // namespace

// --- [SECTION] Lifecycle --------------------------------------------------------------------

void Enemy::Start() {
    myTransform = &gameObject();
    nav = GetComponent<NavMeshAgent>();
    animator = GetComponent<Animator>();
    if (Transform* box = transform().Find("AttackBox"))
        attackBox_ = &box->gameObject();
    if (Transform* canvas = transform().Find("Canvas")) {
        hpBar = RectAt(Child(Child(Child(canvas, 0), 1), 0));
        skillBar = RectAt(Child(Child(Child(canvas, 0), 2), 0));
    }
    ApplyStats();
}

// Two numbers drive the stats: w scales health and damage, a scales how fast damage fills the
// skill bar. In survival wave 5 they are 5 and 20; in the other modes both are the offline level.
void Enemy::ApplyStats() {
    G* match = G::Instance;
    const bool survival = match && match->typeOffline == G::TypeOffline::Survival;
    const int wave = match ? match->currentWave : 1;
    const long w = survival ? wave : G::OfflineLevel();
    const long a = survival ? 4L * wave : G::OfflineLevel();
    speedRegenSP = 2;
    if (type == Type::Zombie) {
        maxTimeAttack = 2;
        // The cap is reached at w = 20; at w = 5 a zombie has 150 health and deals 15.
        maxHp = static_cast<float>(std::min(10 * w + 100, 300L));
        damageAttack = static_cast<float>(std::min(w + 10, 25L));
        levelZombie = static_cast<LevelZombie>(Random::Range(0, 4));
    } else {
        maxTimeAttack = 1;
        maxHp = static_cast<float>(std::min(50 * w + 1500, 4000L));
        switch (type) {
        case Type::Boss1:
        case Type::Boss2:
        case Type::Boss4:
            damageAttack = static_cast<float>(std::min(w + 30, 60L));
            // Truncation keeps the skill damage whole: at w = 5 the attack is 35 and the skill 87,
            // not 87.5.
            damageSkill = std::trunc(damageAttack * 2.5f);
            break;
        case Type::Boss3:
            damageAttack = static_cast<float>(std::min(w + 15, 40L));
            damageSkill = damageAttack * 5;
            break;
        case Type::Boss5:
            damageAttack = static_cast<float>(std::min(w + 25, 55L));
            damageSkill = damageAttack * 3;
            break;
        case Type::Boss6:
            damageAttack = static_cast<float>(std::min(w + 25, 55L));
            damageSkill = std::trunc(damageAttack / 2.5f);
            break;
        default: // Boss7 keeps the defaults
            damageAttack = 10;
            damageSkill = 50;
            break;
        }
    }
    hp = maxHp;
    // A full clock lets the first swing start without waiting for the attack interval.
    timeAttack = maxTimeAttack;
    // k is the percentage of full health whose loss fills the skill bar, never below 35. A boss at
    // level 5 has 1750 health and k = 65, so 1137.5 damage brings 100 points, about 0.088 per
    // point of damage.
    const long k = 70 - a < 36 ? 35 : 70 - a;
    extraSP = 100.0f / (maxHp * static_cast<float>(k) / 100.0f);
}

void Enemy::Update() {
    // Death is settled before anything else, so a dead enemy takes no further decisions;
    // onceTimeDeath keeps the rewards and the cleanup to one run.
    if (hp <= 0) {
        hp = 0;
        isDeath = true;
    }
    if (isDeath) {
        if (onceTimeDeath)
            HandleDeath();
        return;
    }
    DrawBars();
    const float dt = Time::deltaTime();
    sp += dt * speedRegenSP;
    ReadAnimationStates();
    // Only bosses collect skill points. Clearing them before the decisions keeps a zombie from
    // ever reaching the full-bar branches.
    if (!IsBoss())
        sp = 0;
    // These are separate tests rather than a chain, so a state chosen by Idle is carried out in
    // the same frame, and a Move that turns into Skill is too.
    if (status == Status::Idle)
        DecideIdle();
    if (status == Status::Move)
        StepMove();
    if (status == Status::Attack)
        StepAttack();
    if (status == Status::Skill)
        StepSkill();
    // Outside the Skill state the one-shot flags are re-armed, so that the next cast starts from
    // its first step.
    if (status != Status::Skill) {
        isStartSkill = false;
        onceTimeSkill = true;
        onceTimeSkillAnimation = true;
    }
    if (isDisableEffect)
        StepEffectClock();
    // The charge is a timed flag beside the status: Boss2 goes on moving or attacking while it
    // runs, and it ends after kChargeTime.
    if (isActiveRun) {
        timeActiveRun += dt;
        if (timeActiveRun >= kChargeTime)
            isActiveRun = false;
    }
    if (type == Type::Boss2) // the charge's dust trail
        ShowEffect(isActiveRun);
    // Closes the attack box once the swing time set by ResetAttackBoxCollider has run out.
    if (swingLeft_ > 0) {
        swingLeft_ -= dt;
        if (swingLeft_ <= 0 && attackBox_)
            if (auto* box = attackBox_->GetComponent<BoxCollider>())
                box->SetEnabled(false);
    }
}

void Enemy::HandleDeath() {
    // Cleared first, so the kill is counted and paid once although Update keeps running until the
    // object is removed.
    onceTimeDeath = false;
    SetWidth(hpBar, 0);
    if (Transform* canvas = transform().Find("Canvas"))
        canvas->gameObject().SetActive(false);
    G* match = G::Instance;
    if (IsBoss()) {
        if (animator)
            animator->Play("Die", 0, 0.2f);
        if (type == Type::Boss1 || type == Type::Boss3 || type == Type::Boss4 || type == Type::Boss7)
            if (Transform* effect = Child(&transform(), 4))
                effect->gameObject().SetActive(false);
        if (type == Type::Boss6 && skillBoss6)
            skillBoss6->SetActive(false);
        if (match) {
            match->bossKilled += 1;
            match->money += 20;
        }
    } else {
        if (animator)
            animator->Play(Random::Range(0, 2) == 0 ? "Death_01" : "Death_02", 0, 0.2f);
        if (match) {
            // The kill is counted before HandleWave is called; keep this order.
            match->zombieKilled += 1;
            match->HandleWave();
            match->money += 5;
        }
    }
    using T = G::TypeOffline;
    if (match && (match->typeOffline == T::KillAll || match->typeOffline == T::Protect ||
                  match->typeOffline == T::Survival)) {
        Text* counter = IsBoss() ? match->bossKilledText.Get() : match->zombieKilledText.Get();
        if (counter)
            counter->text = G::Counter(IsBoss() ? match->bossKilled : match->zombieKilled);
        // Both totals must be met, so the last zombie does not win while a boss still lives.
        // Survival is left out and is not won by kills here.
        if (match->typeOffline != T::Survival && match->zombieKilled == match->maxZombie &&
            match->bossKilled == match->maxBoss) {
            match->statusGame = G::StatusGame::End;
            match->isOfflineWin = true;
        }
    }
    // Without its agent the body no longer moves along the mesh while the death animation plays.
    if (nav) {
        nav->SetBaseOffset(0);
        engine().Destroy(nav.Get());
    }
    // The hit colliders go at once, so the corpse does not stop shots or take hits during the two
    // seconds it stays visible.
    if (Transform* body = Child(&transform(), 1)) {
        for (auto* c : body->gameObject().GetComponents<BoxCollider>())
            engine().Destroy(c);
        for (auto* c : body->gameObject().GetComponents<CapsuleCollider>())
            engine().Destroy(c);
        for (auto* c : body->gameObject().GetComponents<SphereCollider>())
            engine().Destroy(c);
    }
    engine().Destroy(&gameObject(), 2.0f);
}

void Enemy::DrawBars() {
    // tempHP and tempSP hold the last drawn values and start at -1, which forces a first draw. At
    // 75 of 150 health the bar is 607.5 wide.
    if (hp != tempHP) {
        tempHP = hp;
        SetWidth(hpBar, kBarWidth * hp / maxHp);
    }
    if (skillBar && sp != tempSP) {
        // Points are capped here, before drawing. Update adds regeneration afterwards, so sp can
        // stand slightly above 100 when the decisions read it, and they test for at least 100.
        sp = std::min(sp, 100.0f);
        tempSP = sp;
        SetWidth(skillBar, kBarWidth * sp / maxSP);
    }
}

// Turns the animator's current states into status and resistance. It must run before the
// decisions, because a hit reaction can send the enemy back to Idle in this frame.
void Enemy::ReadAnimationStates() {
    if (!animator)
        return;
    bool skipByAnimation = false;
    if (animator->GetCurrentAnimatorStateInfo(1).IsName("Hit")) {
        isHitAnimation = true;
        // A cast is not broken off by a hit reaction; any other state falls back to Idle, where
        // isHitAnimation holds the enemy until the reaction ends.
        if (status == Status::Skill) {
            isResistanceEffect = true;
            skipByAnimation = true;
        } else {
            status = Status::Idle;
        }
    } else {
        isHitAnimation = false;
        if (status == Status::Attack || status == Status::Skill) {
            isResistanceEffect = true;
            skipByAnimation = true;
        }
    }
    const AnimatorStateInfo base = animator->GetCurrentAnimatorStateInfo(0);
    const bool attacking = InAny(base, kAttackStates);
    // While an attack or a cast is under way, the base layer may still show a calm state; skipping
    // this test keeps that from removing the resistance.
    if (!skipByAnimation) {
        if (InAny(base, kCalmStates))
            isResistanceEffect = false;
        else if (attacking)
            isResistanceEffect = true;
    }
    // The order was taken once the layer plays or fades into a swing (or cast), which
    // returns by exit time.
    if (attacking || InAny(animator->GetNextAnimatorStateInfo(0), kAttackStates)) {
        animator->SetBool("Attack", false);
        animator->SetBool("Skill", false);
    }
}

float Enemy::DistanceToTarget() const {
    // Zero without a target would read as within reach, so callers check the target first.
    return target ? Vec3::Distance(transform().position(), target->transform().position()) : 0.0f;
}

// Expects DecideIdle to have just set target to the player. A player closer than 10 takes
// priority, then the assigned object while it stands, then the first standing one in the match
// list. If none stands, protectObject becomes null and DecideIdle stops calling this, leaving the
// zombie on the player.
void Enemy::RetargetProtect() {
    G* match = G::Instance;
    GameObject* player = target;
    if (player && Vec3::Distance(transform().position(), player->transform().position()) < 10) {
        distanceAttack = 3;
    } else if (Standing(protectObject)) {
        target = protectObject;
    } else {
        protectObject = nullptr;
        if (match)
            for (const Ref<GameObject>& object : match->listProtectObject)
                if (Standing(object)) {
                    protectObject = object.Get();
                    break;
                }
        if (protectObject)
            target = protectObject;
    }
    if (target && target == protectObject) {
        // Protected objects are attacked from 6 units, the player from 3.
        distanceAttack = 6;
    } else {
        distanceAttack = 3;
        target = player;
    }
}

void Enemy::DecideIdle() {
    if (animator) {
        animator->SetBool("Walk", false);
        animator->SetBool("Run", false);
    }
    // The target is chosen afresh on each pass through Idle, so a zombie can switch between the
    // player and a protected object.
    target = nullptr;
    if (nav && nav->isOnNavMesh()) {
        nav->SetDestination(transform().position());
        nav->SetSpeed(0);
    }
    G* match = G::Instance;
    MatchCharacter* player = match ? match->mainPlayer.Get() : nullptr;
    if (player)
        target = &player->gameObject();
    if (!IsBoss() && protectObject)
        RetargetProtect();
    else if (!IsBoss())
        distanceAttack = 3;
    // No state is chosen during a hit reaction, which is how a hit stalls the enemy.
    if (!target || isHitAnimation)
        return;
    const float distance = DistanceToTarget();
    if (sp < 100)
        status = distance >= distanceAttack ? Status::Move : Status::Attack;
    else
        DecideBySkillBar(distance);
}

// Called with a full bar. A target beyond distanceSkill leaves the bar full and the enemy walks or
// strikes as usual.
void Enemy::DecideBySkillBar(float distance) {
    // Boss2 spends its bar here and starts the charge clock instead of entering Skill; the usual
    // choice of attack or movement follows.
    if (type == Type::Boss2) {
        if (distance <= distanceSkill) {
            timeActiveRun = 0;
            isActiveRun = true;
            sp = 0;
        }
        status = distance < distanceAttack ? Status::Attack : Status::Move;
        return;
    }
    if (distance <= distanceSkill) {
        status = Status::Skill;
        timeSkill = 0;
    } else {
        status = distance < distanceAttack ? Status::Attack : Status::Move;
    }
}

float Enemy::AgentSpeed() const {
    switch (type) {
    // From 3 at Level1 to 6 at Level4; AnimatorSpeed rises alongside from 1 to 2.5.
    case Type::Zombie: return 3.0f + static_cast<float>(levelZombie);
    case Type::Boss2: return isActiveRun ? 15.0f : 3.0f;
    case Type::Boss4: return 9;
    case Type::Boss5: return 10;
    default: return 6; // Boss1, Boss3, Boss6; Boss7 walks as they do
    }
}

float Enemy::AnimatorSpeed() const {
    return type == Type::Zombie ? 1.0f + 0.5f * static_cast<float>(levelZombie) : 1.0f;
}

void Enemy::StepMove() {
    if (!target) {
        status = Status::Idle;
        return;
    }
    const float distance = DistanceToTarget();
    // The bar can fill on the way, so the skill choice is repeated here and may end the movement.
    if (sp >= 100)
        DecideBySkillBar(distance);
    if (status != Status::Move)
        return;
    // The margin of 1 avoids flicker at the edge: with a reach of 3, Idle starts a move at 3 or
    // more, and the move ends only below 2.
    if (distance < distanceAttack - 1) {
        status = Status::Idle;
        return;
    }
    timeMove += Time::deltaTime();
    if (timeMove <= maxTimeMove)
        return;
    // Pinning the clock at its limit lets each later frame of movement pass the test, so after the
    // initial two seconds the destination follows the target every frame.
    timeMove = maxTimeMove;
    if (animator) {
        animator->SetBool("Walk", !isActiveRun);
        animator->SetBool("Run", isActiveRun);
        animator->speed = AnimatorSpeed();
    }
    if (nav) {
        nav->SetSpeed(AgentSpeed());
        nav->SetDestination(target->transform().position());
    }
}

// Holds the agent in place by speed and velocity while its destination stays on the target.
void Enemy::Stand() {
    if (!nav)
        return;
    if (target && nav->isOnNavMesh())
        nav->SetDestination(target->transform().position());
    nav->SetSpeed(0);
    nav->SetVelocity({0, 0, 0});
}

void Enemy::StepAttack() {
    if (!target) {
        status = Status::Idle;
        return;
    }
    isResistanceEffect = true;
    Stand();
    // The clock advances only in this state and is kept when the target steps out of reach, so a
    // returning target meets a partly elapsed wait.
    timeAttack += Time::deltaTime();
    if (DistanceToTarget() >= distanceAttack) {
        status = Status::Idle;
        return;
    }
    FaceTarget(target->transform().position());
    if (timeAttack <= maxTimeAttack)
        return;
    if (animator)
        animator->SetBool("Attack", true);
    ResetAttackBoxCollider();
    timeAttack = 0;
    // Back to Idle after each swing, so the target and the distance are judged again before the
    // next one.
    status = Status::Idle;
}

// --- [SECTION] Operations -------------------------------------------------------------------

void Enemy::HandleHit(float damage) {
    if (isDeath)
        return;
    // Health may drop below zero here; the next Update sets it to 0 and handles the death.
    hp -= damage;
    sp += extraSP * damage;
    // The reaction on layer 1 is what ReadAnimationStates later sees as an interruption; a
    // resistant enemy loses health without being stalled.
    if (!isResistanceEffect && animator)
        animator->Play("Hit", 1, 0.3f);
}

void Enemy::FaceTarget(Vector3 position) {
    Vector3 direction = position - transform().position();
    // Dropping the height keeps the body upright when the target stands higher or lower. With no
    // horizontal offset left there is no direction to face, hence the return.
    direction.y = 0;
    if (direction.x == 0 && direction.z == 0)
        return;
    // Each call covers a fifth of the remaining angle: 90 degrees off becomes 72, then 57.6. The
    // turn therefore depends on the number of calls, not on elapsed time.
    transform().SetRotation(Quat::Slerp(transform().rotation(), Quat::LookRotation(direction), 0.2f));
}

void Enemy::ResetAttackBoxCollider() {
    if (!attackBox_)
        return;
    if (auto* box = attackBox_->GetComponent<BoxCollider>()) {
        box->SetEnabled(true);
        // A new swing restarts the full time even if the box is still open.
        swingLeft_ = kSwingTime;
    }
}

void Enemy::Expose(FieldRegistry::Builder<Enemy>& f) {
    f.Field("type", &Enemy::type)
        .Field("levelZombie", &Enemy::levelZombie)
        .Field("status", &Enemy::status)
        .Field("hp", &Enemy::hp)
        .Field("maxHp", &Enemy::maxHp)
        .Field("sp", &Enemy::sp)
        .Field("damageAttack", &Enemy::damageAttack)
        .Field("damageSkill", &Enemy::damageSkill)
        .Field("distanceAttack", &Enemy::distanceAttack)
        .Field("isDeath", &Enemy::isDeath)
        .Field("isResistanceEffect", &Enemy::isResistanceEffect)
        .Field("isHitAnimation", &Enemy::isHitAnimation)
        .Field("isActiveRun", &Enemy::isActiveRun)
        .Field("extraSP", &Enemy::extraSP)
        .Field("maxTimeAttack", &Enemy::maxTimeAttack)
        .Field("timeMove", &Enemy::timeMove)
        .Field("distanceSkill", &Enemy::distanceSkill)
        .Field("timeSkill", &Enemy::timeSkill)
        .Field("isStartSkill", &Enemy::isStartSkill)
        .Field("isDisableEffect", &Enemy::isDisableEffect)
        .Field("timeEffect", &Enemy::timeEffect)
        .Field("countSkill", &Enemy::countSkill)
        .Field("timeActiveRun", &Enemy::timeActiveRun)
        .Field("skillVolumeOpen", [](const Enemy& e) {
            // An enabled collider on a hidden object does not count as open, so both conditions
            // are needed.
            const Collider* c = e.SkillCollider();
            return c && c->enabled() && c->gameObject().activeInHierarchy();
        })
        .Field("hpBarWidth", [](const Enemy& e) { return e.hpBar ? e.hpBar->sizeDelta.x : -1.0f; });
}

} // namespace bf
