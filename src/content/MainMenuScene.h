#pragma once
namespace bf {

class Engine;
class Scene;

// "MainMenu": the menu's root object carrying MainMenu.
void BuildMainMenuScene(Engine& engine, Scene& scene);

} // namespace bf
