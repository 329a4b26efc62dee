#pragma once
// The collision plan: every physics layer, which layers touch, which layers the game's rays
// and sweeps see, and every tag the game uses. Decided here once; docs/content.md has the
// same plan as a table. InstallCollisionPlan() names the layers and sets the matrix on an
// engine; the game's setup calls it right after adding the physics world.
//
// Why this shape:
//   - bullets collide physically with static geometry only, because a contact removes a
//     bullet without damage; everything that takes damage is found by the bullet's ray;
//   - hit boxes are triggers on HitBox, which the character's own ground and wall sweeps
//     leave out, so a character is never grounded on itself;
//   - gameplay trigger volumes sit on "Ignore Raycast", which the bullet ray's mask leaves
//     out, so pickups and flame volumes never eat a shot.
#include <array>
#include <cstdint>
#include <string_view>

namespace bf {

class Engine;

namespace layer {
inline constexpr int Default = 0;       // static map geometry, props, cages, protected objects' solids
inline constexpr int IgnoreRaycast = 2; // every gameplay trigger volume
inline constexpr int Character = 8;     // character capsules (tag "Player"), captives
inline constexpr int Projectile = 9;    // bullets and pellets
inline constexpr int HitBox = 10;       // Head and Body hit boxes: kinematic triggers on the joints
inline constexpr int FX = 11;           // shells, debris, impact pieces with colliders
inline constexpr int Barrier = 12;      // invisible map-edge walls
inline constexpr int Explosive = 13;    // grenades and rockets
inline constexpr int Enemy = 14;        // zombie and boss hit colliders, portal colliders

constexpr uint32_t Bit(int l) { return 1u << l; }

struct Named {
    int index;
    std::string_view name;
};
// The names the engine knows the game's layers by (data files name layers this way).
inline constexpr std::array<Named, 9> kNames{{
    {Default, "Default"}, {IgnoreRaycast, "Ignore Raycast"}, {Character, "Character"},
    {Projectile, "Projectile"}, {HitBox, "HitBox"}, {FX, "FX"}, {Barrier, "Barrier"},
    {Explosive, "Explosive"}, {Enemy, "Enemy"},
}};
// The layer named `name`, or -1.
constexpr int FromName(std::string_view name) {
    for (const Named& n : kNames)
        if (n.name == name)
            return n.index;
    return -1;
}
} // namespace layer

// Masks for the game's queries (bit n = layer n).
namespace mask {
// Layers each layer collides with, physically or as triggers; symmetric.
uint32_t CollidesWith(int layer);
// The bullet and laser ray: walls, hit boxes, enemies and portals. Cast it with
// QueryTriggerInteraction::Collide, since hit boxes are triggers.
inline constexpr uint32_t BulletRay = layer::Bit(layer::Default) | layer::Bit(layer::HitBox) | layer::Bit(layer::Enemy);
// The character's ground and wall sweeps: everything but hit boxes and effects debris.
// Cast with QueryTriggerInteraction::Ignore; the caller skips its own capsule.
inline constexpr uint32_t CharacterSweep = ~(layer::Bit(layer::HitBox) | layer::Bit(layer::FX));
// What the navigation mesh builds from: the map's static solids and its edge walls.
// Cages and doors also sit on Default but carry a kinematic body, which keeps them out.
inline constexpr uint32_t NavSources = layer::Bit(layer::Default) | layer::Bit(layer::Barrier);
} // namespace mask

namespace tag {
inline constexpr std::string_view Untagged = "Untagged";
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view Head = "Head";
inline constexpr std::string_view Body = "Body";
inline constexpr std::string_view Enemy = "Enemy";
inline constexpr std::string_view AttackBox = "AttackBox";
inline constexpr std::string_view SkillBox = "SkillBox";
inline constexpr std::string_view SkillBoxCrab = "SkillBoxCrab";
inline constexpr std::string_view SkillBoxSeparate = "SkillBoxSeparate";
inline constexpr std::string_view SkillBoxLoop = "SkillBoxLoop";
inline constexpr std::string_view Portal = "Portal";
inline constexpr std::string_view Helicopter = "Helicopter";
inline constexpr std::string_view Target = "Target";
inline constexpr std::string_view FX = "FX";
inline constexpr std::string_view ExplosiveBarrel = "ExplosiveBarrel";
inline constexpr std::string_view GasTank = "GasTank";
inline constexpr std::string_view MainCamera = "MainCamera";

// Every tag the game uses. No scene holds "Target", "ExplosiveBarrel" or "GasTank" props,
// so no bullet kind ever homes on one; the tags stay known so that data naming them loads.
inline constexpr std::array<std::string_view, 17> kAll{
    Untagged, Player, Head, Body, Enemy, AttackBox, SkillBox, SkillBoxCrab, SkillBoxSeparate, SkillBoxLoop,
    Portal, Helicopter, Target, FX, ExplosiveBarrel, GasTank, MainCamera,
};
constexpr bool Known(std::string_view t) {
    for (std::string_view k : kAll)
        if (k == t)
            return true;
    return false;
}
} // namespace tag

// Names the layers on `engine` and, when it has a physics world, sets which layers
// collide; with a navigation mesh, builds it from the map's static solids only.
void InstallCollisionPlan(Engine& engine);

} // namespace bf
