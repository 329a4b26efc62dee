/*
 * Turns world triangles into a tiled Detour mesh, with x and z as the ground plane and y up. An
 * input that matches a remembered build is answered by copying that build's tiles into a new mesh.
 * Otherwise the ground is cut into square tiles, each triangle is handed to the tiles it may
 * affect, and Recast processes the tiles one after another. Finished tile data passes to the mesh,
 * while copies of it go to a memo shared by the process. That memo is the one piece of shared
 * state and has its own mutex; the rest works on locals.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <spdlog/spdlog.h>

namespace bf {

// The header only forward-declares dtNavMesh, so the call that frees it has to live here. Tiles
// added with DT_TILE_FREE_DATA are freed along with the mesh.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// Recast reports through its context; warnings and errors go to our log.
class RecastLog final : public rcContext {
protected:
    // The text is bounded by `len`; Recast's progress messages are dropped.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR)
            spdlog::error("navigation mesh: {}", std::string_view(msg, static_cast<size_t>(len)));
        else if (category == RC_LOG_WARNING)
            spdlog::warn("navigation mesh: {}", std::string_view(msg, static_cast<size_t>(len)));
    }
};

// One overload per Recast type lets a single alias own them all, so each early return in BuildTile
// frees whatever was built so far.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Detour packs tile, polygon and salt into a 32-bit reference; the salt needs 10 bits.
constexpr int kRefBits = 22;

// The number of bits needed to number n things: 1 gives 0, 4 gives 2, and 5 gives 3 because 4 is
// still too small and 8 is enough.
int Log2Ceil(int n) {
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    return bits;
}

// The vertex array is borrowed and shared by all tiles, so it must outlive them; only the index
// and area lists belong to the tile. `areas` has one entry per triangle, in the same order.
struct TileInput {
    const float* vertices;
    int vertexCount;
    std::vector<int> triangles; // indices into vertices, three per triangle
    std::vector<unsigned char> areas;
};

// One tile of the mesh, or empty data when nothing inside it is walkable.
struct TileOutput {
    // Allocated by Detour and owned by whoever receives the output: it must end up in a mesh that
    // frees it, or in dtFree.
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
};

// Runs the whole Recast pipeline for one tile. A tile without walkable ground and a failed step
// both return null data, so the caller can't tell them apart; failures show up in the log.
TileOutput BuildTile(RecastLog& log, const rcConfig& base, const TileInput& in, int tx, int tz) {
    TileOutput out;
    if (in.triangles.empty())
        return out;
    rcConfig cfg = base;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The box is the tile plus its border on each side. With 64 cells of 0.25 and a border of 5
    // cells, tile 1 runs from 16 - 1.25 = 14.75 to 32 + 1.25 = 33.25 past the origin: 18.5 units,
    // or the 74 cells in cfg.width. Height keeps the bounds of the whole map.
    cfg.bmin[0] = base.bmin[0] + static_cast<float>(tx) * tileWorld - border;
    cfg.bmin[2] = base.bmin[2] + static_cast<float>(tz) * tileWorld - border;
    cfg.bmax[0] = base.bmin[0] + static_cast<float>(tx + 1) * tileWorld + border;
    cfg.bmax[2] = base.bmin[2] + static_cast<float>(tz + 1) * tileWorld + border;

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&log, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return out;
    const int count = static_cast<int>(in.triangles.size() / 3);
    if (!rcRasterizeTriangles(&log, in.vertices, in.vertexCount, in.triangles.data(), in.areas.data(), count,
                              *solid, cfg.walkableClimb))
        return out;
    // The order matters: the first filter makes low obstacles such as kerbs walkable again and
    // would undo the ledge filter if it ran after it.
    rcFilterLowHangingWalkableObstacles(&log, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&log, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&log, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&log, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
        return out;
    // The compact field now holds all that the later steps read, so the larger voxel field is
    // released early to keep peak memory down.
    solid.reset();
    // Eroding by the radius lets the mesh describe where the agent's centre may be, so later
    // queries can treat it as a point. The distance field has to exist before the regions, which
    // are grown from it.
    if (!rcErodeWalkableArea(&log, cfg.walkableRadius, *compact) || !rcBuildDistanceField(&log, *compact) ||
        !rcBuildRegions(&log, *compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return out;

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    // No contours is the ordinary outcome for a tile with nothing to stand on, not an error.
    if (!contours || !rcBuildContours(&log, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
        contours->nconts == 0)
        return out;
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&log, *contours, cfg.maxVertsPerPoly, *polys) || polys->npolys == 0)
        return out;
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    // The polygons only roughly follow the ground's height; the detail mesh samples the compact
    // field to add it back, which is why that field is kept until here.
    if (!detail || !rcBuildPolyMeshDetail(&log, *polys, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return out;

    // One kind of ground: area 0, flag 1, which the default query filter walks on.
    for (int i = 0; i < polys->npolys; ++i) {
        polys->areas[i] = polys->areas[i] == RC_WALKABLE_AREA ? 0 : polys->areas[i];
        polys->flags[i] = 1;
    }
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Converted back from whole cells, so Detour sees the rounded sizes the mesh was really carved
    // with, not the raw settings.
    params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
    params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
    params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    // Detour calls its second grid axis y; here it is the world's z.
    params.tileX = tx;
    params.tileY = tz;
    // Recast has already taken the border off these bounds, so neighbouring tiles meet edge to
    // edge instead of overlapping.
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    // The data block gets its own copy of the arrays, so the Recast objects can go when this
    // function returns.
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        spdlog::error("navigation mesh: tile ({}, {}) has too many polygons or vertices for Detour", tx, tz);
        return {};
    }
    out.polygons = polys->npolys;
    return out;
}

// The last few builds by their exact input, for every engine of the process. A build is a
// pure function of the triangles and the settings, and a test program loads the same map
// in engine after engine: the island alone takes most of a second each time. Each entry
// keeps its tiles as Detour made them, before a mesh took them over.
class BuildMemo {
public:
    // The first three fields are the key. Each tile block carries its own grid position, so no
    // coordinates are stored beside it.
    struct Entry {
        std::vector<Vector3> vertices;
        std::vector<int> indices;
        NavMeshBuildSettings settings;
        dtNavMeshParams params{};
        std::vector<std::vector<unsigned char>> tiles;
        int polygons = 0;
    };

    static BuildMemo& Shared() {
        static BuildMemo memo;
        return memo;
    }

    // A new mesh made from the tiles of an identical earlier build; no mesh when there
    // was none.
    NavMeshBuildResult Find(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                            const NavMeshBuildSettings& settings) {
        // Held until the copying is done, since a Store on another thread could push out the entry
        // being read.
        std::lock_guard lock(mutex_);
        for (const Entry& e : entries_) {
            // Compares the full input rather than a hash, so two different maps can't be confused.
            if (e.indices != indices || e.vertices != vertices || !Same(e.settings, settings))
                continue;
            NavMeshData mesh(dtAllocNavMesh());
            if (!mesh || dtStatusFailed(mesh->init(&e.params)))
                return {};
            for (const auto& tile : e.tiles) {
                const int size = static_cast<int>(tile.size());
                // Each mesh needs a private copy, because Detour writes links into a tile's data.
                // It must come from dtAlloc, as the mesh will release it with dtFree.
                auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
                if (!data)
                    return {};
                std::memcpy(data, tile.data(), tile.size());
                if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                    // A refused block is still ours to free; tiles already added go with the mesh.
                    // The empty result makes Build start from scratch.
                    dtFree(data);
                    return {};
                }
            }
            NavMeshBuildResult result;
            result.mesh = std::move(mesh);
            result.polygons = e.polygons;
            result.tiles = static_cast<int>(e.tiles.size());
            result.fromMemo = true;
            return result;
        }
        return {};
    }

    // Newest first; beyond kCapacity the entry stored longest ago is dropped. A hit in Find
    // doesn't move an entry forward.
    void Store(Entry entry) {
        std::lock_guard lock(mutex_);
        entries_.push_front(std::move(entry));
        if (entries_.size() > kCapacity)
            entries_.pop_back();
    }

private:
    static constexpr size_t kCapacity = 8; // the island and the seven arenas
    // Must cover every setting: one added to the struct but not here would let a build return
    // tiles made with a different value.
    static bool Same(const NavMeshBuildSettings& a, const NavMeshBuildSettings& b) {
        return a.agentRadius == b.agentRadius && a.agentHeight == b.agentHeight && a.agentMaxClimb == b.agentMaxClimb &&
               a.agentMaxSlope == b.agentMaxSlope && a.cellSize == b.cellSize && a.cellHeight == b.cellHeight &&
               a.tileSize == b.tileSize;
    }
    std::mutex mutex_;
    std::deque<Entry> entries_;
};

} // namespace

// The result's mesh is set only if at least one polygon made it in; callers test that pointer for
// success.
NavMeshBuildResult NavMeshBuilder::Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                                         const NavMeshBuildSettings& s) {
    NavMeshBuildResult result;
    auto start = std::chrono::steady_clock::now();
    // Also protects the access to the first vertex below.
    if (indices.size() < 3 || vertices.empty())
        return result;
    // A null mesh means a miss. On a hit the time reported is that of the lookup and copying, not
    // of the original build.
    if (NavMeshBuildResult known = BuildMemo::Shared().Find(vertices, indices, s); known.mesh) {
        known.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        return known;
    }
    // The key is copied now; params, tiles and the polygon count are filled in as the build goes
    // on.
    BuildMemo::Entry memo{vertices, indices, s, {}, {}, 0};
    RecastLog log;
    const float* verts = &vertices[0].x; // glm vectors are three packed floats
    const int vertexCount = static_cast<int>(vertices.size());
    const int triangleCount = static_cast<int>(indices.size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding goes to the strict side: height and radius up, climb down. With cells of 0.25, a
    // radius of 0.6 is 2.4 cells and becomes 3; with a cell height of 0.1, a climb of 0.45 becomes
    // 4 cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Areas are in cells. At a cell size of 0.25, isolated regions below 64 cells (4 square
    // metres) are dropped, and those below 400 (25 square metres) are merged into a neighbour
    // where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    // A tile must see walls just outside it, or erosion would differ on the two sides of a shared
    // edge and the tiles would not line up. A radius of 2 cells gives a border of 5.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.detailSampleDist = s.cellSize * 6;
    cfg.detailSampleMaxError = s.cellHeight;
    rcCalcBounds(verts, vertexCount, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight; // room to stand on the highest surface

    int gridW = 0, gridH = 0;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gridW, &gridH);
    // Large maps get larger tiles so every tile number fits the polygon reference.
    cfg.tileSize = std::max(16, s.tileSize);
    int tilesX = 0, tilesZ = 0, tileBits = 0;
    // Doubles the tile side until 12 bits can number the tiles. A grid of 8000 by 8000 cells needs
    // 125 x 125 = 15625 tiles of 64, which is 14 bits; at 128 it is 63 x 63 = 3969, which fits in
    // 12.
    for (;;) {
        tilesX = (gridW + cfg.tileSize - 1) / cfg.tileSize;
        tilesZ = (gridH + cfg.tileSize - 1) / cfg.tileSize;
        tileBits = Log2Ceil(tilesX * tilesZ);
        if (tileBits <= 12)
            break;
        cfg.tileSize *= 2;
    }
    cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;

    NavMeshData mesh(dtAllocNavMesh());
    dtNavMeshParams params{};
    rcVcopy(params.orig, cfg.bmin);
    params.tileWidth = params.tileHeight = tileWorld;
    // Tile and polygon bits share kRefBits, so more tiles mean fewer polygons in each: 100 tiles
    // take 7 bits and leave 15, or 32768 polygons a tile. With 12 tile bits, 1024 remain.
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (kRefBits - tileBits);
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        spdlog::error("navigation mesh: Detour refused {} x {} tiles", tilesX, tilesZ);
        return result;
    }
    memo.params = params;

    // Which triangles each tile sees, its border included.
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), RC_NULL_AREA);
    // Triangles too steep, or wound to face down, keep RC_NULL_AREA. They are still passed on,
    // because they block the way even if nobody can stand on them.
    rcMarkWalkableTriangles(&log, cfg.walkableSlopeAngle, verts, vertexCount, indices.data(), triangleCount, areas.data());
    std::vector<TileInput> tiles(static_cast<size_t>(tilesX * tilesZ), TileInput{verts, vertexCount, {}, {}});
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    for (int t = 0; t < triangleCount; ++t) {
        float lo[2] = {Mathf::Infinity, Mathf::Infinity}, hi[2] = {-Mathf::Infinity, -Mathf::Infinity};
        for (int k = 0; k < 3; ++k) {
            const Vector3& v = vertices[static_cast<size_t>(indices[static_cast<size_t>(3 * t + k)])];
            lo[0] = std::min(lo[0], v.x);
            hi[0] = std::max(hi[0], v.x);
            lo[1] = std::min(lo[1], v.z);
            hi[1] = std::max(hi[1], v.z);
        }
        auto cell = [&](float at, int axis, int limit) {
            // Widening by the border can reach past the outermost tiles, hence the clamp.
            int c = static_cast<int>(std::floor((at - cfg.bmin[axis == 0 ? 0 : 2]) / tileWorld));
            return std::clamp(c, 0, limit - 1);
        };
        // With tiles of 16 and a border of 1.25, a triangle from 16.5 to 20 along x widens to
        // 15.25 to 21.25 and goes to tiles 0 and 1: it lies in tile 1 but within tile 0's border.
        // The bounding box may also pick tiles the triangle misses; rasterizing clips those.
        int x0 = cell(lo[0] - border, 0, tilesX), x1 = cell(hi[0] + border, 0, tilesX);
        int z0 = cell(lo[1] - border, 1, tilesZ), z1 = cell(hi[1] + border, 1, tilesZ);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                TileInput& tile = tiles[static_cast<size_t>(z * tilesX + x)];
                tile.triangles.insert(tile.triangles.end(), indices.begin() + 3 * t, indices.begin() + 3 * t + 3);
                tile.areas.push_back(areas[static_cast<size_t>(t)]);
            }
    }

    const int total = tilesX * tilesZ;
    // Progress is logged about every quarter: for 100 tiles after 25, 50 and 75, but not after the
    // last.
    int done = 0, nextReport = total / 4;
    for (int z = 0; z < tilesZ; ++z)
        for (int x = 0; x < tilesX; ++x) {
            TileOutput tile = BuildTile(log, cfg, tiles[static_cast<size_t>(z * tilesX + x)], x, z);
            tiles[static_cast<size_t>(z * tilesX + x)] = {}; // its input is no longer needed
            if (tile.data) {
                // Copied before addTile, which takes over the block and changes it.
                std::vector<unsigned char> copy(tile.data, tile.data + tile.size);
                // A refused tile leaves a hole but doesn't stop the build; it is neither counted
                // nor remembered.
                if (dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
                    dtFree(tile.data);
                    spdlog::error("navigation mesh: Detour refused tile ({}, {})", x, z);
                } else {
                    result.polygons += tile.polygons;
                    ++result.tiles;
                    memo.tiles.push_back(std::move(copy));
                }
            }
            if (++done >= nextReport && done < total) {
                spdlog::debug("navigation mesh: {} of {} tiles", done, total);
                nextReport += std::max(1, total / 4);
            }
        }

    result.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Without polygons the mesh stays null and nothing is stored, so the same input would be built
    // again.
    if (result.polygons > 0) {
        result.mesh = std::move(mesh);
        memo.polygons = result.polygons;
        BuildMemo::Shared().Store(std::move(memo));
    }
    return result;
}

} // namespace bf
