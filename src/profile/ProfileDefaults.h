#pragma once
// What a fresh install holds after the main menu's first start, besides the weapon
// catalogue (WeaponCatalogue) and the control layout (ControlLayout): the guarded
// first-run values, and the character upgrade and skin prices the menu rewrites at
// every start.
#include <array>
#include <string_view>

namespace bf {

class ProfileDefaults {
public:
    // Written once per install, each under its "First..." guard.
    static constexpr int kMoney = 5000;
    static constexpr int kGem = 25;
    static constexpr int kElo = 1000;
    static constexpr std::string_view kTypeGame = "BattleRoyale"; // with "Elo", guard "FirstElo"
    static constexpr int kHP = 100;
    static constexpr int kArmor = 100;
    static constexpr int kMainWeapon = 0;
    static constexpr int kSubWeapon = 9;

    // Money cost of reaching health or armor level n (element n - 1): "ProgressHP" + n,
    // "ProgressArmor" + n.
    static constexpr std::array<int, 10> kProgressHP = {100, 300, 500, 700, 1000,
                                                        1300, 1600, 1900, 2200, 2500};
    static constexpr std::array<int, 10> kProgressArmor = {300, 500, 700, 1000, 1500,
                                                           2000, 2500, 3000, 3500, 4000};

    static constexpr int kSkinCount = 14;     // ids 0..13
    static constexpr int kSkinPrice = 7500;   // every skin, "SkinPrice" + id
    static constexpr int kStartOwnedSkin = 0; // "SkinIsOwned" + id, re-granted at every start
};

} // namespace bf
