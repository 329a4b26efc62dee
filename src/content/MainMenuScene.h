#pragma once
namespace bf {

class Engine;
class Scene;

// "MainMenu": the camera, the persistent SoundManager, the MainMenu controller and its
// screen canvas (header, page tabs, the five pages, the rate and name panels and the
// fade image on top).
void BuildMainMenuScene(Engine& engine, Scene& scene);

} // namespace bf
