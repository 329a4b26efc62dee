#pragma once
// The battle royale island, built into "BattleRoyale" (no map scene is loaded there) from
// assets/maps/island.json: about 200 x 200 of grass and beach inside a barrier at the
// waterline, a town of enterable houses round a clock tower, rocks and trees, centred on
// the box the zone's centre is drawn from.
//
//   island              the root (MapBuilder's layout), with a MapSun for the scene's light
//     listSpawnPlayer   24 spawn points at height 0; child i is spawn position i
//     listSpawnWeapon   48 gun item points at height 0 (at least 40 distinct ones are drawn)
#include "platform/core/Math.h"

namespace bf {

class ContentLibrary;
class Engine;
class GameObject;

// The zone the island is sized for: its centre is drawn in this box at depth 40, its edge
// marker sits 40 from its centre, and its local scale shrinks from 9 to 1.5.
namespace zone {
inline constexpr Vector2 kCentreMin{0, -35}, kCentreMax{39, 39}; // x and z
inline constexpr float kDepth = 40;        // the centre lies this far below the ground
inline constexpr float kEdgeDistance = 40; // from the centre to its child 0
inline constexpr float kStartScale = 9, kLastScale = 1.5f;
// The radius of the safe disc at ground level at `scale` (0 when the sphere stays below).
float GroundRadius(float scale);
} // namespace zone

// The island's map file, "assets/maps/island.json".
inline constexpr const char* kIslandMap = "island";

// Null, with a log line, when the island's file was refused.
GameObject* BuildIsland(Engine& engine, const ContentLibrary& library);

} // namespace bf
