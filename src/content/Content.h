#pragma once
// The game's scene data: every scene and template, registered by name on an engine.
// The only place that knows which components sit on which object.
namespace bf {

class Engine;

// Registers every scene (first "Logo", then "MainMenu", then the gameplay scenes) and
// template of the game on `engine`, and the fields the tools read.
void RegisterContent(Engine& engine);

} // namespace bf
