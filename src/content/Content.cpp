#include "content/Content.h"

#include "content/MainMenuScene.h"
#include "platform/core/Engine.h"

namespace bf {

void RegisterContent(Engine& engine) {
    // Build indices follow this order.
    engine.RegisterScene("MainMenu", [&engine](Scene& scene) { BuildMainMenuScene(engine, scene); });
}

} // namespace bf
