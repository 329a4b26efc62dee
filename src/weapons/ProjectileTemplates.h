#pragma once
// What a shot is made of, as templates: the bullet and pellet bodies, the grenades and the
// rocket, the muzzle flashes, shells, impact and explosion. The bullet templates carry
// their own speed (the emitter's push is 0, so bullets fly alike offline and online) and a
// timed removal, so a bullet that never hits is gone after a few seconds; every effect
// removes itself too. The projectile kinds are entered in the network template table.
//
// The character templates ("Player", "Bot", registered before) are extended with what the
// weapons add to them: the bullet emitter with its projectile records and shot sound.
#include <string_view>

namespace bf {

class Engine;
class GameObject;

namespace projectile {
inline constexpr std::string_view kBullet = "Bullet";
inline constexpr std::string_view kPellet = "Pellet";
inline constexpr std::string_view kGrenade = "Grenade";
inline constexpr std::string_view kHeavyGrenade = "HeavyGrenade";
inline constexpr std::string_view kRocket = "Rocket";
inline constexpr std::string_view kImpact = "BulletImpact";
inline constexpr std::string_view kFlash = "MuzzleFlash";
inline constexpr std::string_view kFlashShotgun = "MuzzleFlashShotgun";
inline constexpr std::string_view kFlashSniper = "MuzzleFlashSniper";
inline constexpr std::string_view kFlashLauncher = "MuzzleFlashLauncher";
inline constexpr std::string_view kShell = "Shell";
inline constexpr std::string_view kShotgunShell = "ShotgunShell";
inline constexpr std::string_view kExplosion = "Explosion";

inline constexpr float kBulletSpeed = 120;   // metres a second
inline constexpr float kPelletSpeed = 90;
inline constexpr float kBulletLife = 3;      // seconds a bullet that hits nothing lives
inline constexpr float kPelletDamage = 8;    // offline pellets keep the damage of their template
inline constexpr float kBlastRadius = 4;     // grenades; the heavy grenade and the rocket reach further
} // namespace projectile

void RegisterProjectileTemplates(Engine& engine);

} // namespace bf
