/*
 * Turns a map id into its data name and scene name, and builds that arena from the shared content
 * library. The map's own sun is left out of the build; the same lighting goes to a MapSun on the
 * root instead. Afterwards the props named Helicopter get spinning rotors.
 */
#include "content/MapScene.h"

#include <spdlog/spdlog.h>

#include "content/ContentLibrary.h"
#include "content/MapBuilder.h"
#include "content/MapSun.h"
#include "content/Rotor.h"
#include "platform/core/Engine.h"

namespace bf {

std::string ArenaDataName(int mapId) { return "map" + std::to_string(mapId + 1); }
std::string ArenaSceneName(int mapId) { return "Map" + std::to_string(mapId + 1); }

void BuildArenaScene(Engine& engine, int mapId) {
    const ContentLibrary& library = ContentLibrary::Shared();
    const MapData* map = library.FindMap(ArenaDataName(mapId));
    if (!map) {
        spdlog::error("scene {}: the map file {} was not loaded", ArenaSceneName(mapId), ArenaDataName(mapId));
        return;
    }
    GameObject* root = BuildMap(engine, library, *map, {.applyLighting = true, .sun = false});
    root->AddComponent<MapSun>()->lighting = map->lighting;
    Transform* props = root->transform().Find("Props");
    // A map without a "Props" child skips the loop, and a helicopter model that lacks one rotor
    // part still gets the other.
    for (int i = 0; props && i < props->childCount(); ++i) {
        Transform* prop = props->GetChild(i);
        if (prop->gameObject().name() != "Helicopter")
            continue;
        if (Transform* rotor = prop->Find("Rotor"))
            rotor->gameObject().AddComponent<Rotor>()->degreesPerSecond = 540;
        if (Transform* tail = prop->Find("TailRotor")) {
            auto* r = tail->gameObject().AddComponent<Rotor>();
            r->axis = {1, 0, 0};
            r->degreesPerSecond = 1400;
        }
    }
}

} // namespace bf
