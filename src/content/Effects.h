#pragma once
// The game's small effects kit: particle presets that every weapon, enemy and map uses,
// so that a muzzle flash looks the same on every gun.
//
//   MuzzleFlash     one quick additive burst along forward
//   Sparks          a burst of small bright bits that fall (bullet impacts)
//   Smoke           slow grey puffs that rise and grow (looping)
//   Flame           a looping orange cone (the flamethrower's startLifetime 0.65)
//   Explosion       a big additive ball, then falling debris colour
//   PortalSwirl     a looping violet ring around the object
//   ProtectionGlow  a soft looping cyan halo (spawn protection)
#include <string_view>

namespace bf {

class GameObject;
class ParticleSystem;

enum class Effect { MuzzleFlash, Sparks, Smoke, Flame, Explosion, PortalSwirl, ProtectionGlow };

// Adds the preset's particle system to `go`; it plays at once unless `play` is false.
ParticleSystem* AddEffect(GameObject& go, Effect effect, bool play = true);
std::string_view EffectName(Effect effect);

} // namespace bf
