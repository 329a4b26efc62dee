#pragma once
// The catalogue of the 22 weapons as the menu writes it into the profile at every start:
// stats, prices, upgrade-cost tiers and curves, start-owned and must-buy sets, and the
// category labels of the match HUD's weapon cards. Gameplay reads the stored keys, never
// these tables: only the menu's writers and the HUD's label lookup use them directly.
#include <array>
#include <optional>
#include <string_view>

#include "profile/ProfileKeys.h"

namespace bf {

// Level-0 value and per-level gain of each stat, in the order of WeaponCatalogue::kStatKeys.
using WeaponStatRow = std::array<float, 8>;

struct WeaponCategory {
    std::string_view label; // shown on the weapon card
    int colourSlot;         // index into the match controller's listColorBackground
};

class WeaponCatalogue {
public:
    static constexpr int kWeaponCount = 22;     // ids 0..21
    static constexpr int kSoldWeaponCount = 21; // ids 0..20; 21 (the flashlight) is never sold
    static constexpr int kMaxLevel = 10;        // "LevelWeapon" runs 0..10
    static constexpr int kTierCount = 6;

    // The stat keys in the order of a WeaponStatRow, one float per weapon id each.
    static constexpr std::array<key::FloatAt, 8> kStatKeys = {
        key::DamageMin, key::UnitDamage, key::FireRateMin, key::UnitFireRate,
        key::AmmoMin,   key::UnitAmmo,   key::MaxAmmoMin,  key::UnitMaxAmmo};

    static const std::array<WeaponStatRow, kWeaponCount> kStats;
    static const std::array<int, kSoldWeaponCount> kPrice; // money, "WeaponPrice" + id
    static const std::array<int, kSoldWeaponCount> kTier;  // row of kUpgradeCost
    // Money cost of reaching level L (column L - 1), "ProgressWeapon" + id + L.
    static const std::array<std::array<int, kMaxLevel>, kTierCount> kUpgradeCost;
    // The order in which SetupDatabaseWeapon writes prices and curves.
    static const std::array<int, kSoldWeaponCount> kDatabaseOrder;
    // Owned from the start ("WeaponIsOwned" + id), re-granted at every menu start.
    static constexpr std::array<int, 2> kStartOwned = {0, 9};
    // Only for gems ("WeaponIsMustBuy" + id), in the order the menu writes them.
    static constexpr std::array<int, 12> kMustBuy = {3, 19, 20, 18, 17, 7, 8, 4, 10, 12, 13, 15};

    // The card label and colour slot of a weapon; none for an id outside 0..21.
    static std::optional<WeaponCategory> Category(int idWeapon);
};

} // namespace bf
