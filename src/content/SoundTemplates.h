#pragma once
namespace bf {

class Engine;

// "SoundJump", "SoundGunHit" and "SoundCoin": objects that play their sound once when
// created (SoundManager makes them and removes them after a second).
void RegisterSoundTemplates(Engine& engine);
// The scene's "SoundManager" object, playing those templates; the first one created
// lives on across scene loads and later ones destroy themselves.
void BuildSoundManager(Engine& engine);

} // namespace bf
