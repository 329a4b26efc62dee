/*
 * Connects one game object to its slot in the NavMesh crowd. Settings are stored here and copied
 * into the crowd, destinations are projected onto the mesh and requested from it, and after each
 * crowd step the simulated position and heading are written to the transform. The crowd works at
 * mesh height, which is surfaceLift above the ground, while destination_ is kept at ground height,
 * so conversions add or subtract that lift. A stamp of the last known transform separates the
 * agent's own writes from moves made by other code.
 */
#include "platform/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"

namespace bf {

namespace {
// A destination this close to the current one is the same destination.
constexpr float kSameTarget = 0.1f;
// A destination that moved less than this is reached by stretching the current path.
constexpr float kNudge = 1.0f;
// With no stopping distance an agent has arrived this close to the end of its path.
constexpr float kArrival = 0.05f;

Vector3 ToVector(const float* p) { return {p[0], p[1], p[2]}; }
} // namespace

// ---------------------------------------------------------------------------------------
// Settings

void NavMeshAgent::SetSpeed(float speed) {
    speed_ = std::max(0.0f, speed);
    PushParams();
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    acceleration_ = std::max(0.0f, acceleration);
    PushParams();
}

void NavMeshAgent::SetBaseOffset(float offset) {
    baseOffset_ = offset;
    Restamp();
}

void NavMeshAgent::SetRadius(float radius) {
    // The upper limit equals kMaxAgentRadius in NavMesh.cpp, for which the crowd is sized; the two
    // must change together. The lower one keeps the ranges derived from the radius above zero.
    radius_ = std::clamp(radius, 0.01f, 2.0f);
    PushParams();
}

void NavMeshAgent::SetHeight(float height) {
    height_ = std::max(0.01f, height);
    PushParams();
}

// Stopping only sets the crowd's top speed to 0. The destination and path stay, so clearing the
// flag lets the agent walk on.
void NavMeshAgent::SetIsStopped(bool stopped) {
    isStopped_ = stopped;
    PushParams();
}

void NavMeshAgent::FillParams(dtCrowdAgentParams& p) const {
    // Zeroing leaves the query filter type at 0, the same filter that NavMesh uses to project
    // points and plan paths.
    p = {};
    p.radius = radius_;
    p.height = height_;
    p.maxAcceleration = acceleration_;
    p.maxSpeed = isStopped_ ? 0.0f : speed_;
    // Both ranges grow with the agent: a radius of 0.5 gives 6 for neighbours and 15 for path
    // shortcuts.
    p.collisionQueryRange = radius_ * 12.0f;
    p.pathOptimizationRange = radius_ * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    // Avoidance samples velocities up to the top speed; a standing agent has none to try.
    if (p.maxSpeed > 0)
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.separationWeight = 2.0f;
    p.userData = const_cast<NavMeshAgent*>(this);
}

void NavMeshAgent::PushParams() {
    // An agent outside the crowd loses nothing here, because Place fills the parameters afresh
    // when it is added.
    if (!nav_ || !nav_->crowd() || index_ < 0)
        return;
    dtCrowdAgentParams params;
    FillParams(params);
    nav_->crowd()->updateAgentParameters(index_, &params);
}

// ---------------------------------------------------------------------------------------
// Moving

const dtCrowdAgent* NavMeshAgent::Agent() const {
    if (!nav_ || !nav_->crowd() || index_ < 0)
        return nullptr;
    const dtCrowdAgent* agent = nav_->crowd()->getAgent(index_);
    return agent && agent->active ? agent : nullptr;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!nav_)
        return false;
    nav_->EnsureBuilt();
    hasDestination_ = true;
    if (!isOnNavMesh()) {
        // Kept as given, since there is no mesh position to project from yet. Place requests it
        // once the agent gets onto the mesh, for example after a rebuild or a warp.
        destination_ = target;
        return false;
    }
    unsigned int polygon = 0;
    Vector3 onMesh;
    if (!nav_->Project(target, polygon, onMesh))
        return false;
    dtCrowd& crowd = *nav_->crowd();
    dtCrowdAgent& agent = *crowd.getEditableAgent(index_);
    Vector3 ground = onMesh - Vec3::up * nav_->surfaceLift();
    // Gameplay sets the same destination every frame; an agent there stays there.
    if (arrived_ && (Vec3::Distance(ground, destination_) < kSameTarget ||
                     Vec3::Distance(ToVector(agent.npos), onMesh) <= stoppingDistance_)) {
        destination_ = ground;
        return true;
    }
    destination_ = ground;
    // A target that crept a little (a chased character) moves the end of the path along
    // the surface instead of planning anew, which would queue a search every frame.
    if (!arrived_ && agent.targetState == DT_CROWDAGENT_TARGET_VALID &&
        Vec3::Distance(onMesh, ToVector(agent.targetPos)) < kNudge) {
        // This slides the path's end over the surface and can stop short, for instance at a wall.
        // The next test accepts it only within kSameTarget of the goal; otherwise a full request
        // follows.
        agent.corridor.moveTargetPosition(&onMesh.x, nav_->query(), crowd.getFilter(0));
        if (Vec3::Distance(ToVector(agent.corridor.getTarget()), onMesh) < kSameTarget) {
            // The crowd's record of the target must match the moved corridor end: it replans from
            // these fields, and the next nudge is measured from targetPos.
            dtVcopy(agent.targetPos, &onMesh.x);
            agent.targetRef = agent.corridor.getLastPoly();
            return true;
        }
    }
    arrived_ = false;
    crowd.requestMoveTarget(index_, polygon, &onMesh.x);
    return true;
}

// Called by Place when an agent with a destination enters the crowd. An agent that had arrived
// plans again, and one off the mesh keeps its destination for a later try.
void NavMeshAgent::Request() {
    unsigned int polygon = 0;
    Vector3 onMesh;
    if (!isOnNavMesh() || !nav_->Project(destination_, polygon, onMesh))
        return;
    destination_ = onMesh - Vec3::up * nav_->surfaceLift();
    arrived_ = false;
    nav_->crowd()->requestMoveTarget(index_, polygon, &onMesh.x);
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    arrived_ = false;
    if (Agent())
        nav_->crowd()->resetMoveTarget(index_);
}

// Takes the position of the feet, not of the transform. The agent leaves the crowd and enters it
// again, since Place reads the transform; that is why the transform is set first. The destination
// survives, because Place requests it again. When no mesh is near, the transform still moves and
// the result is false.
bool NavMeshAgent::Warp(Vector3 position) {
    if (!nav_)
        return false;
    nav_->EnsureBuilt();
    if (nav_->crowd() && index_ >= 0)
        nav_->crowd()->removeAgent(index_);
    index_ = -1;
    transform().SetPosition(position + Vec3::up * baseOffset_);
    nav_->Place(*this);
    // Snaps the object to where the crowd really put it. With npos.y at 0.2, a lift of 0.2 and a
    // base offset of 1, the transform ends at y 1.
    if (const dtCrowdAgent* agent = Agent(); agent && isOnNavMesh())
        transform().SetPosition(ToVector(agent->npos) + Vec3::up * (baseOffset_ - nav_->surfaceLift()));
    Restamp();
    return isOnNavMesh();
}

Vector3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* agent = Agent();
    return agent ? ToVector(agent->vel) : Vector3{0, 0, 0};
}

void NavMeshAgent::SetVelocity(Vector3 velocity) {
    // Overwrites the current velocity only; the next crowd step steers from it toward the wanted
    // one, within the agent's acceleration.
    if (Agent())
        dtVcopy(nav_->crowd()->getEditableAgent(index_)->vel, &velocity.x);
}

// ---------------------------------------------------------------------------------------
// State

bool NavMeshAgent::isOnNavMesh() const {
    const dtCrowdAgent* agent = Agent();
    // The OFFMESH state means crossing an off-mesh connection, a link between parts of the mesh,
    // so it counts as being on it.
    return agent && (agent->state == DT_CROWDAGENT_STATE_WALKING || agent->state == DT_CROWDAGENT_STATE_OFFMESH);
}

bool NavMeshAgent::hasPath() const {
    const dtCrowdAgent* agent = Agent();
    // Arrival resets the crowd's target, so targetState alone would say the path is gone; arrived_
    // stands in for it.
    return agent && (arrived_ || agent->targetState == DT_CROWDAGENT_TARGET_VALID);
}

bool NavMeshAgent::pathPending() const {
    const dtCrowdAgent* agent = Agent();
    return agent && (agent->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                     agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                     agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_)
        return 0;
    if (!isOnNavMesh())
        return Mathf::Infinity;
    const dtCrowdAgent& agent = *Agent();
    Vector3 at = ToVector(agent.npos);
    if (arrived_)
        return Vec3::Distance(at, pathEnd_);
    // No finished path to measure yet, so this is the straight line. The lift brings destination_
    // up to the height of npos.
    if (agent.targetState != DT_CROWDAGENT_TARGET_VALID)
        return Vec3::Distance(at, destination_ + Vec3::up * nav_->surfaceLift());
    // Along the corners the crowd steers by; past the last one known, straight on.
    float distance = 0;
    Vector3 previous = at;
    // The crowd keeps just the next few corners. From (0,0,0) with corners (3,0,0) and (3,0,4),
    // the sum is 3 + 4 = 7; if the last one is not flagged as the end, the straight line to the
    // corridor's target is added.
    for (int i = 0; i < agent.ncorners; ++i) {
        Vector3 corner = ToVector(&agent.cornerVerts[3 * i]);
        distance += Vec3::Distance(previous, corner);
        previous = corner;
    }
    bool complete = agent.ncorners > 0 && (agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_END);
    if (!complete)
        distance += Vec3::Distance(previous, ToVector(agent.corridor.getTarget()));
    return distance;
}

// ---------------------------------------------------------------------------------------
// Driven by NavMesh

void NavMeshAgent::OnEnable() {
    NavMesh* nav = engine().Get<NavMesh>();
    if (!nav) {
        spdlog::error("NavMeshAgent on '{}' cannot walk: this engine has no NavMesh; add one with "
                      "engine.AddSubsystem<NavMesh>(engine)", gameObject().name());
        return;
    }
    nav_ = nav;
    nav->Add(*this);
}

void NavMeshAgent::OnDisable() {
    if (nav_)
        nav_->Remove(*this);
    nav_ = nullptr;
}

void NavMeshAgent::Restamp() { stamp_ = TransformStamp::Of(transform()); }

void NavMeshAgent::FollowTransform() {
    // Runs before the crowd step. The offset comes off because Warp expects the feet and adds it
    // back.
    if (TransformStamp::Of(transform()) != stamp_)
        Warp(transform().position() - Vec3::up * baseOffset_);
}

void NavMeshAgent::AfterCrowdUpdate(float dt) {
    const dtCrowdAgent* agent = Agent();
    if (!agent || agent->state != DT_CROWDAGENT_STATE_WALKING)
        return;
    // With a stopping distance the agent starts braking (at its acceleration) early enough
    // to halt there; without one Detour slows it onto the point by itself.
    float speed = std::sqrt(dtVdot(agent->vel, agent->vel));
    // Braking distance is v² / 2a: at speed 4 and acceleration 8 it is 1, so with a stopping
    // distance of 2 the agent counts as arrived 3 before the end.
    float braking = stoppingDistance_ > 0 && acceleration_ > 0 ? speed * speed / (2 * acceleration_) : 0;
    if (hasDestination_ && !arrived_ && agent->targetState == DT_CROWDAGENT_TARGET_VALID &&
        remainingDistance() <= std::max(stoppingDistance_ + braking, kArrival)) {
        // The path end is kept for remainingDistance.
        arrived_ = true;
        pathEnd_ = ToVector(agent->corridor.getTarget());
        // Must follow the copy of the path end. With no target left, the crowd brakes the agent to
        // a halt.
        nav_->crowd()->resetMoveTarget(index_);
    }
    Transform& t = transform();
    Vector3 position = ToVector(agent->npos) + Vec3::up * (baseOffset_ - nav_->surfaceLift());
    if (position != t.position())
        t.SetPosition(position);
    // Compares squared ground speed, so the agent turns only above 0.1; slower drift gives no
    // dependable heading.
    if (updateRotation_ && agent->vel[0] * agent->vel[0] + agent->vel[2] * agent->vel[2] > 0.01f) {
        // With x first, yaw 0 faces +z and a velocity along +x gives 90 degrees.
        float heading = std::atan2(agent->vel[0], agent->vel[2]) * Mathf::Rad2Deg;
        float yaw = t.eulerAngles().y;
        float turned = Mathf::MoveTowardsAngle(yaw, heading, angularSpeed_ * dt);
        // The rotation is built from yaw alone, so any pitch or roll is dropped when the agent
        // turns.
        if (turned != yaw)
            t.SetRotation(Quat::Euler(0, turned, 0));
    }
    // Without this, the next FollowTransform would see the writes above as a move by hand and warp
    // the agent every frame.
    Restamp();
}

} // namespace bf
