#pragma once
// Recast's voxel pipeline, tile by tile, from world triangles to a Detour navigation mesh.
#include <memory>
#include <vector>

#include "platform/core/Math.h"

class dtNavMesh;

namespace bf {

// The agent the mesh is carved for and the voxel grid it is built on. The defaults suit the
// game's block characters (0.5 wide, 2 tall) on arena maps.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;   // walls are kept this far from the mesh edge
    float agentHeight = 2.0f;   // clearance needed under ceilings
    float agentMaxClimb = 0.4f; // highest step walked up
    float agentMaxSlope = 45.0f; // degrees
    float cellSize = 0.25f;     // horizontal voxel: half the radius keeps edges within a quarter metre
    float cellHeight = 0.1f;
    int tileSize = 64;          // cells along a tile's side
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshData = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavMeshBuildResult {
    NavMeshData mesh; // null when nothing is walkable or the build failed (logged)
    int polygons = 0;
    int tiles = 0;     // tiles holding polygons
    double milliseconds = 0;
    bool fromMemo = false; // made from the tiles of an identical earlier build in this process
};

class NavMeshBuilder {
public:
    // `indices` holds three vertex indices per triangle, counter-clockwise seen from the
    // side a walker stands on. The same input as one of the last few builds of the process
    // takes that build's tiles instead of building them again.
    static NavMeshBuildResult Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                                    const NavMeshBuildSettings& settings);
};

} // namespace bf
