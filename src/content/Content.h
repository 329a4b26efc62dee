#pragma once
// The game's scene data: every scene and template, registered by name on an engine.
// The only place that knows which components sit on which object.
#include <string_view>
#include <vector>

namespace bf {

class Engine;

// Registers every scene of the game (build index 0 is "Logo") and every template on
// `engine`, the fields the tools read, and the house ads with its advertising service.
void RegisterContent(Engine& engine);
// The scenes RegisterContent registers, in build order: for checking a name before any
// engine exists.
std::vector<std::string_view> ContentSceneNames();

} // namespace bf
