#pragma once
// The navigation mesh of one engine and the crowd of agents walking on it. Add it after the
// PhysicsWorld, whose static colliders it builds from:
//
//     engine.AddSubsystem<PhysicsWorld>(engine);
//     engine.AddSubsystem<NavMesh>(engine);
//
// The mesh is rebuilt at the end of a frame in which a scene with static solid colliders
// loaded (maps load additively) or a scene it was built from unloaded, or when Build() is
// called. Sources are enabled, non-trigger colliders without a body on the source layers,
// except those of objects carrying a NavMeshAgent (agents are not walls).
//
// Every frame after Update (OnPostUpdate) the crowd moves the agents by the frame's scaled
// time and each agent writes its transform; an agent whose transform was moved by hand is
// warped there first.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Subsystem.h"
#include "platform/nav/NavMeshBuilder.h"

class dtCrowd;
class dtNavMeshQuery;

namespace bf {

class Collider;
class Engine;
class NavMeshAgent;

class NavMesh final : public Subsystem {
public:
    explicit NavMesh(Engine& engine, NavMeshBuildSettings settings = {});
    ~NavMesh() override;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Take effect at the next build.
    const NavMeshBuildSettings& settings() const { return settings_; }
    void SetSettings(const NavMeshBuildSettings& settings) { settings_ = settings; }
    uint32_t sourceLayers() const { return sourceLayers_; }
    void SetSourceLayers(uint32_t layerMask) { sourceLayers_ = layerMask; }

    // Builds the mesh from the world's static colliders now and puts every agent on it.
    // False, with no mesh left, when nothing is walkable.
    bool Build();
    bool hasMesh() const { return mesh_ != nullptr; }
    int polygonCount() const { return polygons_; }
    // The nearest point of the mesh within `maxDistance` of `position` (a box of that
    // half-size around it).
    bool SamplePosition(Vector3 position, float maxDistance, Vector3& onMesh);
    // The path an agent would walk from `from` to `to`, both projected onto the mesh, as
    // its corners (the projected start first, the last point reached last). True only when
    // the path arrives at `to`'s polygon; a partial path ends at the nearest reachable
    // point. False with no corners when either end finds no mesh.
    bool CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners);

    // --- Subsystem -----------------------------------------------------------------------
    void OnFrameBegin() override;
    void OnPostUpdate() override;
    void OnFrameEnd() override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloaded(Scene& scene) override;
    void OnShutdown() override;

    // --- Internal: for NavMeshAgent ------------------------------------------------------
    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    // Puts the agent into the crowd at its transform (or leaves it out, off the mesh).
    void Place(NavMeshAgent& agent);
    dtCrowd* crowd() { return crowd_.get(); }
    dtNavMeshQuery* query() { return query_.get(); }
    // The nearest mesh point to `position`, searching wider until one is found.
    bool Project(Vector3 position, unsigned int& polygon, Vector3& onMesh);
    void EnsureBuilt();
    // Recast's surface lies one voxel above the ground it was built from; agents stand
    // this much lower than the mesh.
    float surfaceLift() const { return surfaceLift_; }

private:
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };
    bool IsSource(const Collider& collider) const;
    void ResetCrowd();

    Engine& engine_;
    NavMeshBuildSettings settings_;
    uint32_t sourceLayers_ = 0xFFFFFFFFu;
    NavMeshData mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    int crowdCapacity_ = 64;
    int polygons_ = 0;
    float surfaceLift_ = 0;
    std::vector<NavMeshAgent*> agents_;
    std::vector<std::string> sourceScenes_; // scenes the current mesh was built from
    bool pending_ = false;
};

} // namespace bf
