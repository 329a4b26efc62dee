#pragma once
namespace bf {

class Engine;

// "SoundJump", "SoundGunHit" and "SoundCoin": objects that play their sound once when
// created (SoundManager makes them and removes them after a second).
void RegisterSoundTemplates(Engine& engine);

} // namespace bf
