#include "content/Content.h"

#include "content/LogoScene.h"
#include "content/MainMenuScene.h"
#include "content/MatchScene.h"
#include "match/MatchFields.h"
#include "platform/core/Engine.h"

namespace bf {

void RegisterContent(Engine& engine) {
    // Build indices follow this order; the game starts in scene 0.
    engine.RegisterScene("Logo", [&engine](Scene& scene) { BuildLogoScene(engine, scene); });
    engine.RegisterScene("MainMenu", [&engine](Scene& scene) { BuildMainMenuScene(engine, scene); });
    RegisterMatchScenes(engine);
    RegisterMatchFields();
}

} // namespace bf
