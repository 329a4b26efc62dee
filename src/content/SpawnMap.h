#pragma once
// The battle royale spawn map: the island drawn from above by the CPU rasteriser (the
// same picture on every machine, no GPU needed), and over it one button per spawn point.
//
//   area                 the map's square frame, given
//     Footprint          the island's picture inside the frame's border, with a lettered grid
//     Legend             free, taken and own pins, beside the frame
//     ListSpawnPosition  over the picture; button i over spawn point i, its only children
//       Spawn i          a pin; child 0 its marker (hidden while the spot is free)
//
// The buttons carry no click action: the map's component finds them as the children of
// "ListSpawnPosition" in child order and wires them itself.
#include "platform/core/Math.h"

namespace bf {

class ContentLibrary;
class GameObject;
class Transform;
struct MapData;
struct RasterImage;

namespace menukit {
class MenuBuilder;
}

// The pin's size in canvas units.
inline constexpr float kSpawnPinSize = 20;
// The marker colours of a spot chosen by the local player and of one taken by anyone
// else, as the map's legend shows them.
inline constexpr Color kSpawnPlayerColor{0.30f, 0.85f, 0.35f, 1};
inline constexpr Color kSpawnEnemyColor{1.0f, 0.30f, 0.25f, 1};

// The island from above as the map shows it, the sea round it.
RasterImage SpawnMapFootprint(const ContentLibrary& library, const MapData& island);

// Builds the footprint and the buttons into `area` (square) for the children of
// `spawnPoints`; returns "ListSpawnPosition". With no spawn points it stays empty.
GameObject* BuildSpawnMap(menukit::MenuBuilder& ui, GameObject* area, const ContentLibrary& library,
                          const MapData& island, const Transform* spawnPoints);

} // namespace bf
