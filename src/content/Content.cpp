#include "content/Content.h"

#include "ads/AdsFields.h"

#include "content/ForceFieldTemplate.h"
#include "content/HouseAds.h"
#include "content/LogoScene.h"
#include "content/MainMenuScene.h"
#include "content/MapScene.h"
#include "content/MatchHud.h"
#include "content/MatchScene.h"
#include "content/ShowcaseScene.h"
#include "content/SoundTemplates.h"
#include "match/MatchFields.h"
#include "menu/MenuFields.h"
#include "network/NetworkFields.h"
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
    {"OfflineGameplay", &BuildOfflineGameplayScene},
    {"BattleRoyale", &BuildBattleRoyaleScene},
    {"Deathmatch", &BuildDeathmatchScene},
    // The arenas, loaded additively into the gameplay scenes: "Map" + (map id + 1).
    {"Map1", &BuildArenaSceneFor<0>},
    {"Map2", &BuildArenaSceneFor<1>},
    {"Map3", &BuildArenaSceneFor<2>},
    {"Map4", &BuildArenaSceneFor<3>},
    {"Map5", &BuildArenaSceneFor<4>},
    {"Map6", &BuildArenaSceneFor<5>},
    {"Map7", &BuildArenaSceneFor<6>},
    // Scenes for review only stay last, so that the game's own keep their indices
    // (peers put the active scene's index in the game version).
    {"Showcase", &BuildShowcaseScene},
};
} // namespace

void RegisterContent(Engine& engine) {
    // Each gameplay folder's exported fields, for the driver's `objects`.
    RegisterMenuFields();
    RegisterMatchFields();
    RegisterNetworkFields();
    RegisterAdsFields();
    for (const SceneEntry& entry : kScenes)
        engine.RegisterScene(entry.name, [&engine, build = entry.build](Scene& scene) { build(engine, scene); });
    RegisterMatchTemplates(engine);
    RegisterForceFieldTemplate(engine);
    RegisterHouseAds(engine);
    RegisterSoundTemplates(engine);
}

std::vector<std::string_view> ContentSceneNames() {
    std::vector<std::string_view> names;
    for (const SceneEntry& entry : kScenes)
        names.emplace_back(entry.name);
    return names;
}

} // namespace bf
