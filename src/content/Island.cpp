/*
 * Builds the island from its loaded map data and works out how wide the zone's sphere is at ground
 * level; a map the library lacks gives an error line and null.
 */
#include "content/Island.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "content/ContentLibrary.h"
#include "content/MapBuilder.h"
#include "content/MapSun.h"
#include "platform/core/Engine.h"

namespace bf {

float zone::GroundRadius(float scale) {
    // Pythagoras on a sphere whose centre lies kDepth down: at scale 9, r is 360 and the disc's
    // radius about 357.8; at 1.5, r is 60 and the radius about 44.7.
    float r = kEdgeDistance * scale;
    return r > kDepth ? std::sqrt(r * r - kDepth * kDepth) : 0;
}

GameObject* BuildIsland(Engine& engine, const ContentLibrary& library) {
    const MapData* map = library.FindMap(kIslandMap);
    if (!map) {
        spdlog::error("the island's map file was not loaded");
        return nullptr;
    }
    GameObject* root = BuildMap(engine, library, *map, {.applyLighting = true, .sun = false});
    root->AddComponent<MapSun>()->lighting = map->lighting;
    return root;
}

} // namespace bf
