/*
 * Moves, aims and animates one bot, frame by frame, on the machine that runs it. Update applies
 * weapon and animation values first, then picks between fleeing into the zone and hunting, and
 * only a hunting bot goes on to choose a goal, search for a target and act on it. The steps talk
 * through shared fields such as target, isAttack and typeMove, and several read what the previous
 * frame left there, so their order matters. Peers that do not run the bot leave Update early and
 * get the level and the animation values through the message receivers.
 */
#include "bots/AI.h"

#include <algorithm>
#include <cmath>

#include "character/Player.h"
#include "match/ForceFieldEffect.h"
#include "match/GameManager.h"
#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/Gun.h"
#include "weapons/GunItem.h"
#include "weapons/ParentGunItem.h"

namespace bf {

namespace {

namespace msg = rpc::AI;
using G = GameManager;

constexpr float kAtHome = 0.1f;            // "within 0.1" of a point
constexpr float kTargetSwitch = 20;        // distance change that makes the bot switch
constexpr float kSearchInterval = 1;       // seconds between searches
constexpr float kItemZoneMargin = 5;       // items: this much more inside the zone's limit
constexpr float kHomeStepIntoZone = 2;     // Priority1 moves the home point this far in
constexpr float kHomeStepWithGun = 4;      // once armed, once, this far in
constexpr float kBodyVerticalRun = 0.26f, kBodyVerticalWalk = -0.06f, kBodyVerticalLerp = 0.1f;
constexpr float kBodyVerticalDegrees = 90; // the figure's spine bends this far per unit
constexpr float kAimStep = 0.005f;         // the aim's pitch in steps, so it is not sent every frame
// Values for the "Speed_f" animation parameter, not units per second; the agent's real speed comes
// from walkingSpeed and runningSpeed.
constexpr float kSpeedWalk = 0.45f, kSpeedRun = 1;
constexpr float kStrafeForward = 0.45f;
constexpr float kFlameFireTime = 0.04f, kFlameRange = 14;

// Drops the height so that headings and directions are measured in the ground plane, whatever the
// slope between two points.
Vector3 Horizontal(Vector3 v) { return {v.x, 0, v.z}; }

// The gun's range overrides by weapon id; 0 for none.
float GrenadeRange(int idGun) {
    switch (idGun) {
    case 16: return 45;
    case 17: return 30;
    case 18: return 25;
    default: return 0;
    }
}

// Both ends are excluded, so an angle of exactly 45 belongs to neither neighbouring band.
bool InOpen(float a, float lo, float hi) { return a > lo && a < hi; }

} // namespace

// --- Lifecycle ----------------------------------------------------------------------------

void AI::Awake() {
    player = GetComponent<Player>();
    agent = GetComponent<NavMeshAgent>();
    animator = GetComponent<Animator>();
    body_ = GetComponent<Rigidbody>();
    view_ = GetComponent<NetworkView>();
    if (!view_)
        return;
    // A bot is a room object: what it decides comes from the master client that runs it.
    constexpr rpc::Sender runner = rpc::Sender::Controller;
    // The receivers are registered in Awake, so they exist before this object's Start can send or
    // await a level.
    rpc::Receive<msg::SyncLevelAI>(*view_, this, &AI::SyncLevelAI, runner);
    rpc::Receive<msg::SyncAnimationFloat>(*view_, this, &AI::SyncAnimationFloat, runner);
    rpc::Receive<msg::SyncAnimationBool>(*view_, this, &AI::SyncAnimationBool, runner);
    rpc::Receive<msg::SyncPhysic>(*view_, this, &AI::SyncPhysic, runner);
}

void AI::Start() {
    G* match = G::Instance;
    const bool deathmatch = match && match->modeGame == G::ModeGame::Deathmatch;
    if (!IsOnline() || IsMaster()) {
        // The upper bound is exclusive: a deathmatch draws 2 to 5, which is Level3 to Level6, and
        // other modes draw 0 to 5.
        const int drawn = deathmatch ? Random::Range(2, 6) : Random::Range(0, 6);
        SetLevel(drawn);
        if (IsOnline())
            SyncLevelAI_RPC(drawn);
    }
    // The spawn point is the first home. GoIntoZone and ChooseGoal move it later in a battle
    // royale.
    firstPosition = transform().position();
    if (deathmatch) {
        isPassive = false;
        priorityHandle = PriorityHandle::Priority2;
    }
    if (player)
        player->ai = this;
}

// The value may come from a message, so it is clamped before it indexes the table: 9 becomes 5,
// which gives Level6 with 30, 60 and 1. This overwrites any weapon override, and
// ApplyWeaponOverrides puts that back on the next frame the bot runs.
void AI::SetLevel(int value) {
    const int index = std::clamp(value, 0, static_cast<int>(kLevels.size()) - 1);
    level = static_cast<Level>(index);
    radiusAttack = kLevels[static_cast<size_t>(index)].radiusAttack;
    radiusPassive = kLevels[static_cast<size_t>(index)].radiusPassive;
    maxTimeFire = kLevels[static_cast<size_t>(index)].maxTimeFire;
}

// The steps in order; each that says "stop" returns.
void AI::Update() {
    G* match = G::Instance;
    if (!match || match->isDisableAll)
        return;
    // Set every frame, so a peer that becomes master starts driving the bot and one that stops
    // being master lets go. It has to come before the Runs test, which ends the frame on the other
    // peers.
    if (IsOnline() && agent)
        agent->SetEnabled(IsMaster());
    // While the agent walks the bot its body follows the transform instead of writing it
    // back after every physics step, which would pin the bot where it stands.
    if (body_ && agent)
        body_->SetIsKinematic(agent->enabled());
    if (!Runs())
        return;
    ApplyWeaponOverrides();
    // Looked up until it is found, because the match may have no zone yet when the bot starts.
    if (!forceField)
        forceField = match->forceField;
    if (!player || player->isDeath) {
        // Sending the agent to where it already stands replaces the old path, so a dead bot does
        // not slide on toward its last goal.
        if (agent && agent->enabled()) {
            agent->SetVelocity(Vec3::zero);
            agent->SetAngularSpeed(0);
            SetDestination(transform().position());
        }
        return;
    }
    StepSpeed();
    StepAnimationValues();
    if (IsOnline())
        SendAnimationValues();
    // Home is only a default for this frame. The steps below may still find a target or flee and
    // then replace the destination and the movement type.
    if (!target)
        GoHome();
    StepPriority(*match);
    if (priorityHandle == PriorityHandle::Priority1) {
        GoIntoZone();
        return;
    }
    // Only Priority2 hunts; Priority3 ends the frame here with the animation already updated.
    if (priorityHandle != PriorityHandle::Priority2)
        return;
    ChooseGoal(*match);
    // Between searches the search step returns true, so the bot keeps acting on the target it has.
    // It can also clear the target, which is why the target is tested again below.
    if (typeTarget == TypeTarget::Item ? !SearchItem(*match) : !SearchEnemy(*match))
        return;
    if (target && typeTarget == TypeTarget::Item)
        GoForItem();
    else if (target)
        Fight();
    // Fight has just refreshed isAttack and typeMove, so strafing starts in the same frame the bot
    // comes into range.
    if (target && isAttack && typeMove == TypeMove::Walking)
        Strafe();
}

// --- Steps --------------------------------------------------------------------------------

bool AI::IsOnline() const {
    G* match = G::Instance;
    return match && match->statusNetwork == G::StatusNetwork::Online;
}

bool AI::IsMaster() const {
    const NetworkClient* client = engine().Get<NetworkClient>();
    return client && client->isMasterClient();
}

// Offline there is no master to ask, so the local machine runs the bot.
bool AI::Runs() const { return !IsOnline() || IsMaster(); }

Gun* AI::CurrentGun() const { return player ? player->currentGun.Get() : nullptr; }

Vector3 AI::Centre(const GameObject& character) {
    const Transform& t = character.transform();
    // Child 1 exists only when there are at least two children; a simpler object falls back to its
    // own position.
    return t.childCount() > 1 ? t.GetChild(1)->position() : t.position();
}

// Flame guns may fire almost at once, and weapons 19 and 20 only from close by; the
// grenade guns throw from farther. Never undone when the gun changes.
void AI::ApplyWeaponOverrides() {
    // Runs every frame before anything reads the radii, so a gun picked up last frame counts at
    // once. A Level1 bot with a flame gun goes from a 3 second wait to 0.04, while a grenade gun
    // with no listed range keeps the current radius.
    const Gun* gun = CurrentGun();
    if (!gun)
        return;
    if (gun->IsFlameGun()) {
        maxTimeFire = kFlameFireTime;
        if (gun->idGun == 19 || gun->idGun == 20)
            radiusAttack = kFlameRange;
    } else if (gun->typeGun == Gun::TypeGun::GrenadeGun && GrenadeRange(gun->idGun) > 0) {
        radiusAttack = GrenadeRange(gun->idGun);
    }
}

// The speed follows the animation state, not just the intent: a bot told to run keeps the walking
// speed until its animator is in "Run_Static", so its feet and its movement match.
void AI::StepSpeed() {
    bool running = false;
    if (typeMove == TypeMove::Runing && animator)
        running = animator->GetCurrentAnimatorStateInfo(0).IsName("Run_Static");
    isRuning = running;
    if (agent)
        agent->SetSpeed(running ? runningSpeed : walkingSpeed);
}

void AI::StepAnimationValues() {
    if (!animator)
        return;
    const float vertical = animator->GetFloat("Body_Vertical_f");
    // isAttack is left from the previous frame and the target may have vanished since, so both are
    // checked before aiming. Running wins over aiming.
    const float goal = isRuning ? kBodyVerticalRun : isAttack && target ? AimPitch(*target) : kBodyVerticalWalk;
    // Eases toward the goal: from -0.06 toward 0.26 the first frame gives -0.028.
    animator->SetFloat("Body_Vertical_f", Mathf::Lerp(vertical, goal, kBodyVerticalLerp));
    // While attacking, "Speed_f" belongs to Strafe; writing it here too would fight with the
    // strafe value.
    if (!isAttack)
        animator->SetFloat("Speed_f", IsStanding() ? 0 : (isRuning ? kSpeedRun : kSpeedWalk));
}

// Our figure's gun lies along its spine, so the upper body's pitch is the gun's: an attacking
// bot bends it to point from its muzzle at the target's chest (the fixed -0.06 of a walking
// bot pointed the muzzle 5.4 degrees down, into the ground before the target).
float AI::AimPitch(const GameObject& character) const {
    const Gun* gun = CurrentGun();
    if (!gun || !gun->spawnLocator)
        return kBodyVerticalWalk;
    const auto* enemy = character.GetComponent<Player>();
    const Transform* chest = enemy && enemy->listBodyCollider ? enemy->listBodyCollider->transform().Find("Torso") : nullptr;
    const Transform& muzzle = gun->spawnLocator->transform();
    const Vector3 to = (chest ? chest->position() : Centre(character)) - muzzle.position();
    const float wanted = std::atan2(to.y, Vec3::Magnitude(Horizontal(to))) * Mathf::Rad2Deg;
    // From where the muzzle points now: the gait's own lean of the spine is taken out too.
    const float pointing = std::asin(std::clamp(muzzle.forward().y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    // Corrects the present bend by the error instead of computing it from scratch. With a bend of
    // 0, a muzzle pointing 9 degrees down and a target level with it, the result is 0 + 9 / 90 =
    // 0.1. Rounding then works in steps of 0.45 degrees.
    const float aim = animator->GetFloat("Body_Vertical_f") + (wanted - pointing) / kBodyVerticalDegrees;
    return std::round(aim / kAimStep) * kAimStep;
}

// Each value is compared with the last one sent, so an unchanged value costs no message. Update
// calls this before Strafe and GoHome, so what those write goes out on the next frame.
void AI::SendAnimationValues() {
    if (!animator || !view_)
        return;
    const float vertical = animator->GetFloat("Body_Vertical_f");
    if (vertical != temp1) {
        SyncAnimationFloat_RPC("Body_Vertical_f", vertical);
        temp1 = vertical;
    }
    const float speed = animator->GetFloat("Speed_f");
    if (speed != temp2) {
        SyncAnimationFloat_RPC("Speed_f", speed);
        temp2 = speed;
    }
    const bool walkL = animator->GetBool("WalkL");
    if (walkL != temp3) {
        SyncAnimationBool_RPC("WalkL", walkL);
        temp3 = walkL;
    }
    const bool walkR = animator->GetBool("WalkR");
    if (walkR != temp4) {
        SyncAnimationBool_RPC("WalkR", walkR);
        temp4 = walkR;
    }
}

// Called each frame without a target. The animation is cleared only once the bot has arrived and
// stopped, or it would freeze its legs while still walking.
void AI::GoHome() {
    if (AtHome() && IsStanding()) {
        SetAnimatorFloat("Speed_f", 0);
        SetAnimatorBool("WalkR", false);
        SetAnimatorBool("WalkL", false);
    }
    SetDestination(firstPosition);
    SetUpdateRotation(true);
    isAttack = false;
    typeMove = TypeMove::Runing;
}

// Battle royale: outside the zone's limit the bot runs in; without a zone yet it counts
// as inside.
void AI::StepPriority(G& match) {
    if (match.modeGame != G::ModeGame::BattleRoyale)
        return;
    // With a zone radius of 100 the limit is 90: a bot 95 from the centre flees, one at exactly 90
    // does not. The result is recomputed every frame, so fleeing ends as soon as the bot is
    // inside.
    const bool outside = forceField && Vec3::Distance(transform().position(), forceField->transform().position()) >
                                           ZoneRadiusLimit(0);
    priorityHandle = outside ? PriorityHandle::Priority1 : PriorityHandle::Priority2;
}

// Needs a zone: StepPriority chooses Priority1 only when forceField is set.
void AI::GoIntoZone() {
    SetUpdateRotation(true);
    isAttack = false;
    typeMove = TypeMove::Runing;
    const Vector3 own = transform().position();
    const Vector3 centre = forceField->transform().position();
    SetDestination({centre.x, own.y, centre.z});
    // Home moves along with the fleeing bot, 2 units ahead of it. A bot at x 100 with the centre
    // at x 0 gets x 98, so once inside it is not sent back to a home left outside.
    firstPosition = own + kHomeStepIntoZone * Vec3::Normalized(Horizontal(centre - own));
}

void AI::ChooseGoal(G& match) {
    // Starts again from Player each frame, so a bot stops looking for guns as soon as it holds a
    // usable one.
    typeTarget = TypeTarget::Player;
    if (match.modeGame != G::ModeGame::BattleRoyale)
        return;
    const Gun* gun = CurrentGun();
    if (gun && gun->IsFlashlight()) {
        // Both the current and the reserve count must be used up before a gun sends its bot
        // looking for another; an empty magazine alone does not.
        typeTarget = TypeTarget::Item;
    } else if (gun && gun->currentAmmo <= 0 && gun->maxAmmo <= 0) {
        typeTarget = TypeTarget::Item;
    } else if (onceTimeFirstPosition) {
        // Runs once per arming: the flag is cleared here and set again by a pick-up in SearchItem.
        // Without a zone the direction is the zero vector.
        const Vector3 own = transform().position();
        const Vector3 towardZone = forceField ? Horizontal(forceField->transform().position() - own) : Vec3::zero;
        firstPosition = own + kHomeStepWithGun * Vec3::Normalized(towardZone);
        onceTimeFirstPosition = false;
    }
}

// The nearest gun of ids 0..20 well inside the zone while at least one other bot shares
// this bot's target, else the nearest gun; and the pick-up of the gun it stands on when
// its own is the flashlight or empty.
bool AI::SearchItem(G&) {
    timeFindingTarget += Time::deltaTime();
    if (timeFindingTarget <= kSearchInterval)
        return true;
    std::vector<GameObject*> items;
    for (ParentGunItem* item : engine().FindObjectsOfType<ParentGunItem>())
        items.push_back(&item->gameObject());
    const std::vector<ObjectNearest> candidates = Sorted(items, false);
    // The timer is not reset on this path, so an empty search is repeated on the next frame
    // instead of a second later.
    if (candidates.empty())
        return false;
    // n counts this bot as well, and its own target always matches, so k is at most n - 1. With 5
    // bots, k of 3 means one other bot shares the target and k of 4 means none does.
    int n = 0, k = 0;
    for (const AI* bot : engine().FindObjectsOfType<AI>()) {
        ++n;
        if (bot->target.Get() != target.Get())
            ++k;
    }
    const float limit = ZoneRadiusLimit(kItemZoneMargin);
    // The nearest gun is the fallback when no candidate passes the tests below, whatever its id or
    // place.
    GameObject* chosen = candidates.front().transform.Get();
    for (const ObjectNearest& c : candidates) {
        const ParentGunItem* root = c.transform->GetComponent<ParentGunItem>();
        const GunItem* item = root ? root->gunItem.Get() : nullptr;
        const bool wellInside =
            !forceField || Vec3::Distance(c.transform->transform().position(), forceField->transform().position()) < limit;
        // k and n are the same for every candidate. When no other bot shares the target, no
        // candidate passes and the nearest gun stands.
        if (item && item->idGun <= kLastItemGun && k <= n - 2 && wellInside) {
            chosen = c.transform.Get();
            break;
        }
    }
    target = chosen;
    const Gun* gun = CurrentGun();
    const bool wantsGun = gun && (gun->IsFlashlight() || (gun->currentAmmo <= 0 && gun->maxAmmo <= 0));
    // Looks at the gun the bot can pick up now, which need not be the chosen target. As part of a
    // search it is tried at most about once a second.
    if (player && player->isCanPickup && player->idGunPickup >= 0 && player->idGunPickup <= kLastItemGun &&
        wantsGun) {
        // Lets ChooseGoal move the home point once more when the bot is armed again.
        onceTimeFirstPosition = true;
        if (IsOnline())
            player->PickupGunOnline(player->idGunPickup);
        else
            player->PickupGun(player->idGunPickup);
    }
    timeFindingTarget = 0;
    return true;
}

bool AI::SearchEnemy(G& match) {
    timeFindingTarget += Time::deltaTime();
    if (timeFindingTarget <= kSearchInterval)
        return true;
    // A deathmatch searches only the opposing team's list. In a mode other than these two the list
    // stays null, the candidates are empty and the frame ends.
    const std::vector<Ref<MatchCharacter>>* list = nullptr;
    if (match.modeGame == G::ModeGame::BattleRoyale)
        list = &match.listPlayer;
    else if (match.modeGame == G::ModeGame::Deathmatch && player)
        list = player->idTeam == 0 ? &match.listPlayerTeam2 : &match.listPlayerTeam1;
    std::vector<GameObject*> characters;
    if (list)
        for (const Ref<MatchCharacter>& c : *list)
            if (c)
                characters.push_back(&c->gameObject());
    const std::vector<ObjectNearest> candidates = Sorted(characters, true);
    if (candidates.empty())
        return false;
    // The nearest candidate stands in when no living character of another team is found.
    const ObjectNearest* best = &candidates.front();
    for (const ObjectNearest& c : candidates) {
        const auto* other = c.transform->GetComponent<MatchCharacter>();
        if (other && !other->isDeath && (!player || other->idTeam != player->idTeam)) {
            best = &c;
            break;
        }
    }
    targetHandle = best->transform;
    if (target) {
        const float current = Vec3::Distance(Centre(gameObject()), Centre(*target));
        // Keeps the bot from flipping between enemies at similar distances. With the current
        // target at 30, a best one at 12 differs by 18 and is ignored; one at 10 differs by 20 and
        // is taken.
        if (std::abs(current - best->distance) >= kTargetSwitch)
            target = targetHandle;
    } else {
        target = targetHandle;
    }
    // The fallback candidate can be this bot itself, at distance 0. Clearing it sends the bot home
    // on the next frame.
    if (target.Get() == &gameObject())
        target = nullptr;
    timeFindingTarget = 0;
    return true;
}

void AI::GoForItem() {
    typeMove = TypeMove::Runing;
    SetUpdateRotation(true);
    if (agent)
        agent->SetStoppingDistance(0);
    SetDestination(target->transform().position());
    isAttack = false;
}

// The gun runs beside the bot's centre, so facing the target's centre would send the shots
// past it by the muzzle's side offset: the heading turns by the angle that offset takes at
// the target's distance, so that the gun's line passes through the target.
void AI::FaceWithGun(const GameObject& character) {
    const Vector3 to = Horizontal(Centre(character) - transform().position());
    const float distance = Vec3::Magnitude(to);
    // This close, the direction to the target is mostly noise, so the old heading stays.
    if (distance < kAtHome)
        return;
    float heading = std::atan2(to.x, to.z) * Mathf::Rad2Deg;
    const Gun* gun = CurrentGun();
    if (gun && gun->spawnLocator) {
        // The muzzle's offset in the bot's own axes. With 0.3 to the side and a target 10 away the
        // turn is asin(0.03), about 1.7 degrees. The guard below keeps the ratio inside the range
        // asin accepts.
        const float side = transform().InverseTransformPoint(gun->spawnLocator->transform().position()).x;
        if (std::abs(side) < distance)
            heading -= std::asin(side / distance) * Mathf::Rad2Deg;
    }
    transform().SetEulerAngles({0, heading + offsetEulerAngleY, 0});
}

void AI::Fight() {
    // isAttack still holds the last frame's answer here. The first frame in range therefore zeroes
    // the timer, and firing is allowed only after more than maxTimeFire seconds of attacking
    // without a break.
    if (isAttack) {
        FaceWithGun(*target);
        timeFire += Time::deltaTime();
        isFire = timeFire > maxTimeFire;
    } else {
        timeFire = 0;
        isFire = false;
    }
    if (agent)
        agent->SetStoppingDistance(0);
    const float d = Vec3::Distance(Centre(gameObject()), Centre(*target));
    // Comes before the attack range test, so a passive bot gives up on a far target instead of
    // chasing it.
    if (isPassive && d > radiusPassive) {
        if (AtHome() && IsStanding()) {
            SetAnimatorFloat("Speed_f", 0);
            SetAnimatorBool("WalkR", false);
            SetAnimatorBool("WalkL", false);
        } else {
            SetDestination(firstPosition);
            SetUpdateRotation(true);
            isAttack = false;
            typeMove = TypeMove::Runing;
        }
        return;
    }
    if (d > radiusAttack) {
        typeMove = TypeMove::Runing;
        SetUpdateRotation(true);
        SetDestination(Centre(*target));
        isAttack = false;
        // Makes the next entry into range centre the wandering on the place where the bot then
        // stands. The walk flags are cleared so that it does not run with a strafe pose.
        onceTimeRandomMove = true;
        SetAnimatorBool("WalkR", false);
        SetAnimatorBool("WalkL", false);
        return;
    }
    typeMove = TypeMove::Walking;
    // FaceWithGun turns the bot while it attacks; the agent's own steering would turn it toward
    // its path instead.
    SetUpdateRotation(false);
    isAttack = true;
    // Draws a new point every frame while the target is this near, without the pauses of the
    // sequence below.
    if (d < radiusStop) {
        Wander();
        return;
    }
    const Vector3 own = transform().position();
    // A wander point in a corner lies about 4.24 from the centre, beyond the radius of 3, so the
    // centre can drift along with the bot.
    if (Vec3::Distance(own, positionCenterRandomMove) > radiusRandomMove)
        positionCenterRandomMove = own;
    // A cycle spread over frames: set the centre, pick a point on the next frame, walk, stand for
    // delayDestination seconds, then arm the next point.
    if (onceTimeRandomMove) {
        positionCenterRandomMove = own;
        onceTimeDestination = true;
        onceTimeRandomMove = false;
    } else if (onceTimeDestination) {
        Wander();
        onceTimeDestination = false;
    } else if (Vec3::Distance(own, destination) <= kAtHome || (agent && Vec3::Magnitude(agent->velocity()) < 1)) {
        timeDestination += Time::deltaTime();
        if (timeDestination > delayDestination) {
            onceTimeDestination = true;
            timeDestination = 0;
        }
    }
}

// A point round the wander centre at height 0; the agent projects it onto the mesh.
void AI::Wander() {
    // The offsets on x and z are drawn separately, so the points fill a square 6 units wide, not a
    // circle.
    destination = {positionCenterRandomMove.x + Random::Range(-radiusRandomMove, radiusRandomMove), 0,
                   positionCenterRandomMove.z + Random::Range(-radiusRandomMove, radiusRandomMove)};
    SetDestination(destination);
}

// The strafe values from the angle between facing and moving; a value changes only when
// that part of the direction changed and the angle is strictly inside its band.
void AI::Strafe() {
    const Vector3 velocity = agent ? agent->velocity() : Vec3::zero;
    if (IsStanding()) {
        value1 = value2 = 0;
    } else {
        const Vector3 moving = Vec3::Normalized(Horizontal(velocity));
        // The signed angle from facing to moving. At 30 value1 becomes 0.45 and value2 0; at 90
        // value1 becomes 0 and value2 -1, which sets "WalkL".
        const float a = Vec3::SignedAngle(Horizontal(transform().forward()), moving, Vec3::up);
        if (moving.x != tempVelocityX) {
            if (InOpen(a, -45, 0) || InOpen(a, 0, 45))
                value1 = kStrafeForward;
            else if (InOpen(a, -180, -135) || InOpen(a, 135, 180))
                value1 = -kStrafeForward;
            else if (InOpen(a, -135, -45) || InOpen(a, 45, 135))
                value1 = 0;
            tempVelocityX = moving.x;
        }
        if (moving.z != tempVelocityZ) {
            if (InOpen(a, -45, 45) || a < -135 || a > 135)
                value2 = 0;
            else if (InOpen(a, -135, -45))
                value2 = 1;
            else if (InOpen(a, 45, 135))
                value2 = -1;
            tempVelocityZ = moving.z;
        }
    }
    SetAnimatorFloat("Speed_f", value1);
    // Exact comparison works because value2 is only ever assigned 0, 1 or -1.
    SetAnimatorBool("WalkR", value2 == 1);
    SetAnimatorBool("WalkL", value2 == -1);
}

// --- Helpers ------------------------------------------------------------------------------

std::vector<AI::ObjectNearest> AI::Sorted(const std::vector<GameObject*>& objects, bool centres) const {
    std::vector<ObjectNearest> out;
    out.reserve(objects.size());
    // Both ends must be measured the same way: centres for characters, plain positions for guns on
    // the ground. SearchEnemy compares these distances with its own centre distance.
    const Vector3 own = centres ? Centre(gameObject()) : transform().position();
    for (GameObject* go : objects)
        out.push_back({go, Vec3::Distance(own, centres ? Centre(*go) : go->transform().position())});
    std::stable_sort(out.begin(), out.end(),
                     [](const ObjectNearest& a, const ObjectNearest& b) { return a.distance < b.distance; });
    return out;
}

// With a radius of 100 and the default margin of 10 this gives 90, or 85 for items. The 0 without
// a zone is no real limit, so callers test forceField first.
float AI::ZoneRadiusLimit(float extraMargin) const {
    return forceField ? forceField->radiusForceField - limitRadiusForceFile - extraMargin : 0;
}

// Needs a velocity of exactly zero, so a bot still slowing down counts as moving. Without an agent
// it counts as standing.
bool AI::IsStanding() const { return !agent || Vec3::SqrMagnitude(agent->velocity()) == 0; }

bool AI::AtHome() const { return Vec3::Distance(transform().position(), firstPosition) <= kAtHome; }

// Dropped when the agent is disabled. The destination field is not touched here, as it holds only
// wander points.
void AI::SetDestination(Vector3 point) {
    if (agent && agent->enabled())
        agent->SetDestination(point);
}

void AI::SetUpdateRotation(bool on) {
    if (agent)
        agent->SetUpdateRotation(on);
}

void AI::SetAnimatorFloat(const char* name, float value) {
    if (animator)
        animator->SetFloat(name, value);
}

void AI::SetAnimatorBool(const char* name, bool value) {
    if (animator)
        animator->SetBool(name, value);
}

// --- Messages -----------------------------------------------------------------------------

void AI::SyncLevelAI_RPC(int levelValue) {
    if (view_)
        rpc::Send<msg::SyncLevelAI>(*view_, levelValue);
}

// Goes through SetLevel so that a receiving peer gets the same radii and fire time as the one that
// drew the level.
void AI::SyncLevelAI(int, int levelValue) { SetLevel(levelValue); }

void AI::SyncAnimationFloat_RPC(const std::string& name, float value) {
    if (view_)
        rpc::Send<msg::SyncAnimationFloat>(*view_, name, value);
}

// Writes straight to the animator and leaves temp1 and temp2 alone, since those record what this
// peer has sent.
void AI::SyncAnimationFloat(int, const std::string& name, float value) {
    if (view_ && animator)
        animator->SetFloat(name, value);
}

void AI::SyncAnimationBool_RPC(const std::string& name, bool value) {
    if (view_)
        rpc::Send<msg::SyncAnimationBool>(*view_, name, value);
}

void AI::SyncAnimationBool(int, const std::string& name, bool value) {
    if (view_ && animator)
        animator->SetBool(name, value);
}

void AI::SyncPhysic(int, float velX, float velY, float velZ, float angularSpeed) {
    if (!agent)
        return;
    agent->SetVelocity({velX, velY, velZ});
    agent->SetAngularSpeed(angularSpeed);
}

// The target is given as its object's name, or an empty string when there is none, instead of as a
// reference.
void AI::Expose(FieldRegistry::Builder<AI>& f) {
    f.Field("level", &AI::level)
        .Field("priorityHandle", &AI::priorityHandle)
        .Field("typeTarget", &AI::typeTarget)
        .Field("typeMove", &AI::typeMove)
        .Field("isFire", &AI::isFire)
        .Field("isAttack", &AI::isAttack)
        .Field("isPassive", &AI::isPassive)
        .Field("radiusAttack", &AI::radiusAttack)
        .Field("radiusPassive", &AI::radiusPassive)
        .Field("maxTimeFire", &AI::maxTimeFire)
        .Field("target", [](const AI& ai) { return ai.target ? ai.target->name() : std::string(); });
}

} // namespace bf
