#include "content/Content.h"

#include "content/LogoScene.h"
#include "content/MainMenuScene.h"
#include "menu/MenuFields.h"
#include "platform/core/Engine.h"

namespace bf {

void RegisterContent(Engine& engine) {
    // Each gameplay folder's exported fields, for the driver's `objects`.
    RegisterMenuFields();
    // Build indices follow this order; the game starts in scene 0.
    engine.RegisterScene("Logo", [&engine](Scene& scene) { BuildLogoScene(engine, scene); });
    engine.RegisterScene("MainMenu", [&engine](Scene& scene) { BuildMainMenuScene(engine, scene); });
}

} // namespace bf
