#pragma once
// The 22 weapons as templates: "Guns/" + name builds the block model
// assets/models/<model>.json as the template's own tree (so the flashlight's light is the
// gun's child 0) and sets the gun up from the table below: the muzzle "Muzzle" (its
// children the pellet origins, in order), "Flash", "ShellPort", the "Laser" point, a spot
// light on "Light", an inactive scope camera on "ScopeCamera", the flame effect on
// "FlameVFX" and its trigger volume on "FlameVolume", the minigun's turning "Barrels".
//
// "GunItem/" + name is the same weapon on the ground: the root (ParentGunItem and a
// network view, at kGunItemHeight) / "Holder" / "Item" (GunItem, its trigger volume on
// Ignore Raycast, and the model).
#include <array>
#include <string_view>
#include <vector>

#include "profile/WeaponCatalogue.h"
#include "weapons/Gun.h"

namespace bf {

class ContentLibrary;
class Engine;
struct RasterImage;
struct Sprite;
class UISystem;

struct GunModel {
    std::string_view name;  // template "Guns/" + name
    std::string_view model; // block model file
    Gun::TypeGun typeGun;
    int idTypeGunAnimation; // "WeaponType_int"
    int idBullet;           // SpawnBullet::DefaultBombList() index
};

extern const std::array<GunModel, WeaponCatalogue::kWeaponCount> kGunModels;

// The height above the ground at which ground guns lie: the "GunItem/" templates' root
// height, where a dropped gun appears.
inline constexpr float kGunItemHeight = 0.45f;

// The length of the flame guns' contact volume along the barrel.
inline constexpr float kFlameReach = 3.0f;

void RegisterWeaponTemplates(Engine& engine);

// The weapon's icon: its model from the side, outlined (the HUD cards, the kill feed, the
// menu). Empty for an id outside 0..21 or a model the library lacks.
RasterImage GunIcon(const ContentLibrary& library, int idWeapon, int width = 256, int height = 128);
// The icons of all 22 weapons from the shared library as UI sprites, by weapon id, for
// `listIconGun` (RegisterWeaponTemplates makes them the gameplay scenes' icons).
std::vector<Sprite> GunIconSprites(UISystem& ui);

} // namespace bf
