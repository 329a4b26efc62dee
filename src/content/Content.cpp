#include "content/Content.h"

#include "content/HouseAds.h"
#include "content/LogoScene.h"
#include "content/MainMenuScene.h"
#include "content/MapScene.h"
#include "content/ShowcaseScene.h"
#include "content/SoundTemplates.h"
#include "menu/MenuFields.h"
#include "platform/core/Engine.h"

namespace bf {

namespace {
struct SceneEntry {
    const char* name;
    void (*build)(Engine& engine, Scene& scene);
};
// Build indices follow this order; the game starts in scene 0.
constexpr SceneEntry kScenes[] = {
    {"Logo", &BuildLogoScene},
    {"MainMenu", &BuildMainMenuScene},
    {"Showcase", &BuildShowcaseScene},
    // The arenas, loaded additively into the gameplay scenes: "Map" + (map id + 1).
    {"Map1", &BuildArenaSceneFor<0>},
    {"Map2", &BuildArenaSceneFor<1>},
    {"Map3", &BuildArenaSceneFor<2>},
    {"Map4", &BuildArenaSceneFor<3>},
    {"Map5", &BuildArenaSceneFor<4>},
    {"Map6", &BuildArenaSceneFor<5>},
    {"Map7", &BuildArenaSceneFor<6>},
};
} // namespace

void RegisterContent(Engine& engine) {
    for (const SceneEntry& entry : kScenes)
        engine.RegisterScene(entry.name, [&engine, build = entry.build](Scene& scene) { build(engine, scene); });
    RegisterHouseAds(engine);
    RegisterSoundTemplates(engine);
    RegisterMenuFields();
}

std::vector<std::string_view> ContentSceneNames() {
    std::vector<std::string_view> names;
    for (const SceneEntry& entry : kScenes)
        names.emplace_back(entry.name);
    return names;
}

} // namespace bf
