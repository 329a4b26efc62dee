#include "content/MainMenuScene.h"

#include "menu/MainMenu.h"
#include "platform/core/Engine.h"

namespace bf {

void BuildMainMenuScene(Engine& engine, Scene&) {
    GameObject* root = engine.CreateGameObject("MainMenu");
    root->AddComponent<MainMenu>();
}

} // namespace bf
