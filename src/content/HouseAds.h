#pragma once
namespace bf {

class Engine;

// The game's own house ads: posters for its modes, weapons and skins, each with a
// picture drawn here in block style, registered with the engine's advertising service
// (nothing happens in an engine without one).
void RegisterHouseAds(Engine& engine);

} // namespace bf
