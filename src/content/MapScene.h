#pragma once
// The arena map scenes "Map1" .. "Map7", built from assets/maps/map1.json .. map7.json.
// Each is loaded additively into a gameplay scene, so it holds geometry, props, volumes,
// the two team spawn lists and the map's lighting only: no camera, listener, controls or
// light of its own. The render settings take the map's ambient, sky and fog; a MapSun
// gives the gameplay scene's directional lights the map's sun; the helicopter's rotors turn.
//
// Deathmatch draws maps 1 to 6 (map id 0..5); map 7 is the survival map and the level map
// when the level modulo 7 is 6. The offline root for map id i comes from the same file
// (OfflineRoot.h).
#include <string>

namespace bf {

class Engine;
class Scene;

inline constexpr int kArenaCount = 7;

// "map1" for map id 0: the data file of the arena with that id.
std::string ArenaDataName(int mapId);
// "Map1" for map id 0: the scene of the arena with that id.
std::string ArenaSceneName(int mapId);

// Builds the arena with id `mapId` (0..6) into the scene being built; logs and builds
// nothing when its data file was refused.
void BuildArenaScene(Engine& engine, int mapId);

template <int MapId>
void BuildArenaSceneFor(Engine& engine, Scene&) {
    BuildArenaScene(engine, MapId);
}

} // namespace bf
