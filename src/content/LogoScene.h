#pragma once
namespace bf {

class Engine;
class Scene;

// "Logo": the scene the game starts in, a fading logo that leads to "MainMenu".
void BuildLogoScene(Engine& engine, Scene& scene);

} // namespace bf
