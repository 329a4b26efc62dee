/*
 * Builds a Detour navigation mesh from the physics world's static colliders and runs the crowd
 * that moves agents over it. Scene loads and unloads only mark the mesh as pending; the next frame
 * hook or query that calls EnsureBuilt does the work. A build replaces the mesh, then the path
 * query, then the crowd, and puts the registered agents back with their destinations. After that,
 * each OnPostUpdate lets agents report transforms moved from outside, steps the crowd, and has
 * them copy the result back.
 */
#include "platform/nav/NavMesh.h"

#include <algorithm>
#include <type_traits>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace bf {

// Detour can be configured with 64-bit references. Project returns them through an unsigned int,
// which would cut those short, so such a configuration must fail to compile.
static_assert(std::is_same_v<dtPolyRef, unsigned int>, "NavMesh::Project hands out 32-bit polygon references");

namespace {
// The crowd places agents within twice this of the mesh and sizes its neighbour grid by it;
// large enough for bosses.
constexpr float kMaxAgentRadius = 2.0f;
// A* nodes: enough for a path across a 200 m arena of boxes.
constexpr int kSearchNodes = 4096;
} // namespace

// Detour objects come from its own allocator, so they have to go back through the matching dtFree
// functions; a plain delete would not match.
void NavMesh::CrowdDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

NavMesh::NavMesh(Engine& engine, NavMeshBuildSettings settings) : engine_(engine), settings_(settings) {}

NavMesh::~NavMesh() { OnShutdown(); }

// The layer test picks one bit of the mask: layer 3 checks 1 << 3 = 8. The agent is searched for
// up the hierarchy, so a collider on a child of an agent is left out too.
bool NavMesh::IsSource(const Collider& c) const {
    return !c.isTrigger() && !c.attachedRigidbody() && (sourceLayers_ & (1u << c.gameObject().layer())) &&
           !c.gameObject().GetComponentInParent<NavMeshAgent>();
}

bool NavMesh::Build() {
    // Cleared before anything can fail, so an unsuccessful build is not repeated every frame; it
    // waits for the next scene change or an explicit call.
    pending_ = false;
    PhysicsWorld* world = engine_.Get<PhysicsWorld>();
    if (!world) {
        spdlog::error("NavMesh::Build: this engine has no PhysicsWorld to take colliders from; add one "
                      "before the NavMesh");
        return false;
    }
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    int sources = 0;
    sourceScenes_.clear();
    for (Collider* c : world->colliders()) {
        if (!IsSource(*c))
            continue;
        c->AppendTriangles(vertices, indices);
        ++sources;
        if (Scene* scene = c->gameObject().scene();
            scene && std::find(sourceScenes_.begin(), sourceScenes_.end(), scene->name()) == sourceScenes_.end())
            sourceScenes_.push_back(scene->name());
    }

    // The crowd and the query point into the mesh: they go first.
    crowd_.reset();
    query_.reset();
    mesh_.reset();
    polygons_ = 0;
    if (indices.empty()) {
        spdlog::info("navigation mesh: no static colliders to build from; agents stay off the mesh");
        // With no mesh this only sets the agents' indices to -1, so none keeps an index into the
        // crowd just freed.
        ResetCrowd();
        return false;
    }
    spdlog::info("navigation mesh: building from {} triangles of {} colliders", indices.size() / 3, sources);
    NavMeshBuildResult result = NavMeshBuilder::Build(vertices, indices, settings_);
    if (!result.mesh) {
        spdlog::warn("navigation mesh: nothing walkable found in {:.1f} ms; agents stay off the mesh",
                     result.milliseconds);
        ResetCrowd();
        return false;
    }
    mesh_ = std::move(result.mesh);
    polygons_ = result.polygons;
    surfaceLift_ = settings_.cellHeight;
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kSearchNodes))) {
        spdlog::error("navigation mesh: Detour could not set up its path search");
        query_.reset();
        mesh_.reset();
        ResetCrowd();
        return false;
    }
    spdlog::info("navigation mesh: {} polygons in {} tiles, {} in {:.1f} ms", result.polygons, result.tiles,
                 result.fromMemo ? "taken from an identical earlier build" : "built", result.milliseconds);
    // Comes after the query is ready, because placing an agent that has a destination projects
    // that destination through query_.
    ResetCrowd();
    return true;
}

// Indices belong to one crowd, so they are all invalidated before the new crowd hands out its own.
void NavMesh::ResetCrowd() {
    crowd_.reset();
    for (NavMeshAgent* agent : agents_)
        agent->index_ = -1;
    if (!mesh_)
        return;
    // Keeps the capacity strictly above the number of agents: 64 agents already raise it from 64
    // to 128. It does not shrink again.
    while (crowdCapacity_ <= static_cast<int>(agents_.size()))
        crowdCapacity_ *= 2;
    crowd_.reset(dtAllocCrowd());
    if (!crowd_ || !crowd_->init(crowdCapacity_, kMaxAgentRadius, mesh_.get())) {
        spdlog::error("navigation mesh: Detour could not make a crowd of {} agents", crowdCapacity_);
        crowd_.reset();
        return;
    }
    for (NavMeshAgent* agent : agents_)
        Place(*agent);
}

void NavMesh::Place(NavMeshAgent& agent) {
    agent.index_ = -1;
    if (!crowd_)
        return;
    dtCrowdAgentParams params;
    agent.FillParams(params);
    Vector3 feet = agent.transform().position() - Vec3::up * agent.baseOffset_;
    // The mesh floats surfaceLift_ above the ground, so the feet are raised to meet it. With a
    // transform at y 1.0, a base offset of 1.0 and a lift of 0.2, the crowd is given y 0.2.
    feet.y += surfaceLift_;
    int index = crowd_->addAgent(&feet.x, &params);
    // A negative index means the crowd is full. Its size is fixed at init, so growing means making
    // a new one.
    if (index < 0) {
        crowdCapacity_ *= 2;
        ResetCrowd(); // places every agent again, this one included
        return;
    }
    agent.index_ = index;
    // Records the transform as already known, so FollowTransform does not take it for a move by
    // hand and warp the agent.
    agent.Restamp();
    // The new crowd slot knows nothing of earlier targets; asking again lets the agent walk on
    // after a rebuild or a warp.
    if (agent.hasDestination_)
        agent.Request();
}

void NavMesh::Add(NavMeshAgent& agent) {
    agents_.push_back(&agent);
    EnsureBuilt();
    Place(agent);
}

void NavMesh::Remove(NavMeshAgent& agent) {
    if (crowd_ && agent.index_ >= 0)
        crowd_->removeAgent(agent.index_);
    agent.index_ = -1;
    std::erase(agents_, &agent);
}

bool NavMesh::Project(Vector3 position, unsigned int& polygon, Vector3& onMesh) {
    if (!query_ || !crowd_)
        return false;
    // Near first: a wider box finds a farther polygon, and costs more.
    for (float reach : {2.0f, 8.0f, 32.0f, 128.0f}) {
        // The box is at least 4 high either way, so the first try, 2 to each side, still reaches a
        // floor somewhat above or below. A point 10 off the mesh sideways misses at 2 and 8 and is
        // found at 32.
        const float extents[3] = {reach, std::max(4.0f, reach), reach};
        dtPolyRef ref = 0;
        // Detour reports success even when the box holds no polygon and leaves the reference 0, so
        // both have to be checked.
        if (dtStatusSucceed(query_->findNearestPoly(&position.x, extents, crowd_->getFilter(0), &ref, &onMesh.x)) &&
            ref) {
            polygon = ref;
            return true;
        }
    }
    return false;
}

bool NavMesh::SamplePosition(Vector3 position, float maxDistance, Vector3& onMesh) {
    EnsureBuilt();
    if (!query_ || !crowd_ || maxDistance <= 0)
        return false;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    Vector3 nearest;
    if (dtStatusFailed(query_->findNearestPoly(&position.x, extents, crowd_->getFilter(0), &ref, &nearest.x)) || !ref)
        return false;
    // The search box reaches farther at its corners than maxDistance. With a limit of 1, a point
    // offset by 0.9 in both x and z is in the box but about 1.27 away, and is refused. onMesh is
    // written only on success.
    if (Vec3::Distance(nearest, position) > maxDistance)
        return false;
    onMesh = nearest;
    return true;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) {
    corners.clear();
    EnsureBuilt();
    dtPolyRef start = 0, end = 0;
    Vector3 a, b;
    if (!Project(from, start, a) || !Project(to, end, b))
        return false;
    std::vector<dtPolyRef> polygons(kSearchNodes);
    int count = 0;
    const dtQueryFilter* filter = crowd_->getFilter(0);
    dtStatus status = query_->findPath(start, end, &a.x, &b.x, filter, polygons.data(), &count, kSearchNodes);
    if (dtStatusFailed(status) || count == 0)
        return false;
    // A partial path ends at the polygon nearest the goal; aim at the goal's closest point on it.
    Vector3 goal = b;
    if (polygons[count - 1] != end)
        query_->closestPointOnPoly(polygons[count - 1], &b.x, &goal.x, nullptr);
    constexpr int kMaxCorners = 256;
    std::vector<Vector3> straight(kMaxCorners);
    int cornerCount = 0;
    // Detour writes the corners as consecutive floats, which relies on Vector3 being exactly three
    // packed floats. They lie on the mesh surface, with its lift still included.
    query_->findStraightPath(&a.x, &goal.x, polygons.data(), count, &straight[0].x, nullptr, nullptr, &cornerCount,
                             kMaxCorners);
    corners.assign(straight.begin(), straight.begin() + cornerCount);
    return polygons[count - 1] == end && !dtStatusDetail(status, DT_PARTIAL_RESULT);
}

void NavMesh::EnsureBuilt() {
    if (pending_)
        Build();
}

void NavMesh::OnFrameBegin() { EnsureBuilt(); }
void NavMesh::OnFrameEnd() { EnsureBuilt(); }

// Transforms are checked before the crowd steps; otherwise the step's result would overwrite a
// move made by game code this frame.
void NavMesh::OnPostUpdate() {
    EnsureBuilt();
    if (!crowd_)
        return;
    for (NavMeshAgent* agent : agents_)
        agent->FollowTransform();
    float dt = engine_.time().deltaTime;
    // With time standing still the crowd is not stepped, but agents moved by hand have already
    // been warped above.
    if (dt <= 0)
        return;
    crowd_->update(dt, nullptr);
    for (NavMeshAgent* agent : agents_)
        agent->AfterCrowdUpdate(dt);
}

void NavMesh::OnSceneLoaded(Scene& scene) {
    PhysicsWorld* world = engine_.Get<PhysicsWorld>();
    if (!world)
        return;
    for (Collider* c : world->colliders())
        if (c->gameObject().scene() == &scene && IsSource(*c)) {
            // Only marks the mesh, so several scenes loaded in one frame can share a single build.
            pending_ = true;
            return;
        }
}

void NavMesh::OnSceneUnloaded(Scene& scene) {
    if (std::find(sourceScenes_.begin(), sourceScenes_.end(), scene.name()) != sourceScenes_.end())
        pending_ = true;
}

// Also run by the destructor; a second call finds nothing left to do. Clearing nav_ keeps an agent
// that is disabled later from calling into a destroyed NavMesh.
void NavMesh::OnShutdown() {
    crowd_.reset();
    query_.reset();
    mesh_.reset();
    for (NavMeshAgent* agent : agents_) {
        agent->index_ = -1;
        agent->nav_ = nullptr;
    }
    agents_.clear();
}

} // namespace bf
