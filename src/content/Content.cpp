#include "content/Content.h"

#include "content/HouseAds.h"
#include "content/LogoScene.h"
#include "content/MainMenuScene.h"
#include "platform/core/Engine.h"

namespace bf {

void RegisterContent(Engine& engine) {
    // Build indices follow this order; the game starts in scene 0.
    engine.RegisterScene("Logo", [&engine](Scene& scene) { BuildLogoScene(engine, scene); });
    engine.RegisterScene("MainMenu", [&engine](Scene& scene) { BuildMainMenuScene(engine, scene); });
    RegisterHouseAds(engine);
}

} // namespace bf
