#pragma once
// A map: everything one arena needs, in one file, so that its geometry, its spawn points
// and its offline root cannot drift apart.
//
//   "palette"     the theme's palette (slots for blocks)
//   "lighting"    ambient, sky gradient, fog and the sun
//   "blocks"      boxes: center, size, optional yaw, slot
//   "generators"  wall runs, stairs and ramps, expanded into blocks within the
//                 navigation settings (step <= 0.4, slope <= 45 degrees, width >= 1.5)
//   "props"       models by name with position and yaw, and an optional "turn": up to
//                 that many degrees either way, chosen by a hash of the prop's index
//   "points"      named point lists with yaw ("ListSpawnTeam1", "listSpawnPlayer", ...)
//   "volumes"     named trigger boxes with tag and layer ("Helicopter")
//   "offline"     the offline root: protected objects, captives, spawners, supplies
#include <optional>
#include <string>
#include <vector>

#include "content/JsonReader.h"
#include "platform/core/Math.h"

namespace bf {

// The navigation settings map geometry is written for (NavMeshBuildSettings' defaults).
namespace navlimit {
inline constexpr float kAgentRadius = 0.5f;
inline constexpr float kClearance = 2.0f;  // agent height: the least headroom over a floor
inline constexpr float kStep = 0.4f;       // highest climbable step
inline constexpr float kSlopeDegrees = 45; // steepest walkable slope
inline constexpr float kStepDepth = 0.6f;  // shallowest step deeper than 0.2 (see the stairs generator)
} // namespace navlimit

struct MapBlock {
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};
    Vector3 rotation{0, 0, 0}; // Euler degrees; walls turn by yaw, ramps also pitch
    std::string slot;
    int layer = 0;             // Default, or Barrier for invisible edge walls
    bool visible = true;       // barriers are not drawn
    std::string path;          // where in the file the block came from

    Vector3 Top() const { return center + Vector3(0, size.y * 0.5f, 0); }
    bool AxisAligned() const { return rotation == Vector3(0, 0, 0); }
};

struct MapPoint {
    Vector3 position{0, 0, 0};
    float yaw = 0;
};

struct MapPointList {
    std::string name;
    std::vector<MapPoint> points;
};

struct MapProp {
    std::string model;
    std::string palette;       // empty: the model's own
    Vector3 position{0, 0, 0};
    float yaw = 0;             // the hash-chosen turn of "turn" already added
    std::string path;
};

struct MapVolume {
    std::string name;
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};
    std::string tag = "Untagged";
    int layer = 2;             // "Ignore Raycast": gameplay triggers sit there
};

struct MapLighting {
    Color ambient{0.42f, 0.45f, 0.52f, 1};
    Color sky{0.33f, 0.55f, 0.88f, 1};
    Color horizon{0.78f, 0.86f, 0.94f, 1};
    Color ground{0.36f, 0.34f, 0.31f, 1};
    bool fog = false;
    Color fogColor{0.7f, 0.78f, 0.86f, 1};
    float fogStart = 20, fogEnd = 300;
    float sunPitch = 50, sunYaw = -30;   // degrees: the sun shines down along this
    Color sunColor{1, 0.96f, 0.88f, 1};
    float sunIntensity = 1;
};

struct MapSpawner {
    MapPoint marker, portal, spawn;
};

struct MapSupply {
    std::string type;          // "HP" or "Ammo"
    MapPoint at;
};

// The offline root laid over this map: children 0..2 protected-object holders and the
// captives and spawners in their fixed order, then supply props.
struct MapOfflineRoot {
    std::vector<MapPoint> protect;     // 3, easiest first
    std::vector<MapPoint> captives;    // 6, easiest first
    std::vector<MapSpawner> spawners;  // 8: 0..2 the main entrances, 3..7 survival extras
    std::vector<MapSupply> supplies;
};
inline constexpr int kProtectCount = 3, kCaptiveCount = 6, kSpawnerCount = 8;

struct MapData {
    std::string name;
    std::string palette;
    MapLighting lighting;
    std::vector<MapBlock> blocks;      // generators already expanded
    std::vector<MapProp> props;
    std::vector<MapPointList> points;
    std::vector<MapVolume> volumes;
    std::optional<MapOfflineRoot> offline;

    const MapPointList* FindPoints(std::string_view list) const;
    const MapVolume* FindVolume(std::string_view volume) const;
};

// Point lists whose points must stand at y = 0 on ground whose top is y = 0: bots and
// dropped guns appear at height 0 whatever the point says.
inline constexpr std::string_view kGroundPointLists[] = {"ListSpawnTeam1", "ListSpawnTeam2", "listSpawnPlayer",
                                                         "listSpawnWeapon"};

// Reads a map file's JSON, expands its generators and checks the geometry rules; errors
// go to the reader. Palette slots and prop models are checked against the library.
MapData ReadMapData(JsonReader& reader, const JsonReader::At& root, std::string name);

} // namespace bf
