/*
 * Holds the fixed weapon tables, indexed by weapon id except for the upgrade curves, which are
 * indexed by tier, and the write order, which lists ids. An upgrade cost is found in two steps,
 * from id to tier and from tier to curve. Category works apart from the tables, by id ranges, so a
 * new or moved id has to be changed in both places.
 */
#include "profile/WeaponCatalogue.h"

namespace bf {

// The total load includes the magazine, so equal pairs leave no reserve. Row 10 at level 10 gives
// damage 200 + 10 * 9 = 290, 1 + 10 * 0.1 = 2 shots per second, a magazine of 10 and a total of
// 30, hence 20 in reserve. A gain of 0.5 adds a whole round only at every second level, since the
// sum is truncated.
const std::array<WeaponStatRow, WeaponCatalogue::kWeaponCount> WeaponCatalogue::kStats = {{
    // damage     fire rate     magazine    total load: level 0, then gain per level
    {{55,   3,     5,     0.15f,  20,  1,     60,   3}},    // 0
    {{45,   3,     6,     0.15f,  25,  1,     75,   3}},    // 1
    {{35,   2.5f,  7,     0.15f,  35,  1,     105,  3}},    // 2
    {{40,   2.5f,  8,     0.15f,  30,  1,     90,   3}},    // 3
    {{65,   3.5f,  11,    0.15f,  60,  2,     60,   2}},    // 4 minigun: no reserve
    {{85,   3,     3,     0.15f,  9,   0.5f,  27,   1.5f}}, // 5
    {{70,   3,     3.5f,  0.15f,  12,  0.5f,  36,   1.5f}}, // 6
    {{115,  3,     2,     0.15f,  5,   0.5f,  15,   1.5f}}, // 7
    {{100,  3,     2.5f,  0.15f,  7,   0.5f,  21,   1.5f}}, // 8
    {{60,   3,     5,     0.15f,  15,  0.5f,  45,   1.5f}}, // 9
    {{200,  9,     1,     0.1f,   5,   0.5f,  15,   1.5f}}, // 10
    {{170,  9,     1,     0.1f,   7,   0.5f,  21,   1.5f}}, // 11
    {{140,  9,     1,     0.1f,   9,   0.5f,  27,   1.5f}}, // 12
    {{180,  8,     1,     0,      9,   0.5f,  27,   1.5f}}, // 13
    {{210,  8,     1,     0,      7,   0.5f,  21,   1.5f}}, // 14
    {{240,  8,     1,     0,      7,   0.5f,  21,   1.5f}}, // 15
    {{340,  6,     1,     0,      3,   0.5f,  3,    0.5f}}, // 16 grenade launchers: no reserve
    {{310,  6,     1,     0,      5,   0.5f,  5,    0.5f}}, // 17
    {{280,  6,     1,     0,      7,   0.5f,  7,    0.5f}}, // 18
    {{120,  5,     7,     0,      80,  5,     80,   5}},    // 19 flame guns: no reserve
    {{90,   5,     7,     0,      50,  5,     50,   5}},    // 20
    {{0,    0,     7,     0,      99,  0,     99,   0}},    // 21 flashlight
}};

// Has no entry for id 21, so an index must be checked against kSoldWeaponCount, not kWeaponCount.
const std::array<int, WeaponCatalogue::kSoldWeaponCount> WeaponCatalogue::kPrice = {
    15000, 15000, 10000, 12500, 40000, 10000, 7500,  15000, 12500, 5000, 25000,
    20000, 17500, 17500, 20000, 25000, 25000, 30000, 35000, 30000, 25000};

const std::array<int, WeaponCatalogue::kSoldWeaponCount> WeaponCatalogue::kTier = {
    1, 1, 0, 1, 5, 0, 0, 1, 1, 0, 3, 2, 2, 2, 2, 3, 3, 4, 5, 4, 3};

// Weapon 4 is in tier 5, so reaching level 3 costs kUpgradeCost[5][2] = 1000. Each entry pays for
// one step, not for the sum up to that level.
const std::array<std::array<int, WeaponCatalogue::kMaxLevel>, WeaponCatalogue::kTierCount>
    WeaponCatalogue::kUpgradeCost = {{
        {100, 300, 400, 500, 700, 900, 1200, 1400, 1700, 2000},
        {100, 300, 500, 700, 1000, 1300, 1600, 1900, 2200, 2500},
        {200, 400, 600, 800, 1200, 1500, 1900, 2300, 2700, 3100},
        {200, 400, 600, 900, 1300, 1700, 2200, 2600, 3100, 3600},
        {300, 500, 700, 1000, 1500, 2000, 2500, 3000, 3500, 4000},
        {300, 600, 1000, 1400, 2000, 2600, 3200, 3800, 4400, 5000},
    }};

// Each sold id appears exactly once, but a position is not an id: position 5 holds weapon 9.
const std::array<int, WeaponCatalogue::kSoldWeaponCount> WeaponCatalogue::kDatabaseOrder = {
    0, 1, 2, 3, 4, 9, 6, 5, 8, 7, 12, 11, 10, 13, 14, 15, 16, 17, 18, 19, 20};

std::optional<WeaponCategory> WeaponCatalogue::Category(int idWeapon) {
    struct Range {
        int last;
        WeaponCategory category;
    };
    // Must stay sorted by last id, because the first range that reaches the id wins: 7 passes over
    // 3 and 4 and stops at 9, a handgun.
    static constexpr Range kRanges[] = {
        {3, {"AUTOMATIC GUN", 0}}, {4, {"MINIGUN", 1}},           {9, {"HANDGUN", 2}},
        {12, {"SHOTGUN", 3}},      {15, {"SNIPER", 4}},           {18, {"GRENADE LAUNCHER", 5}},
        {20, {"FLAME GUN", 6}},    {21, {"FLASHLIGHT", 7}},
    };
    // Without this check a negative id would match the first range.
    if (idWeapon < 0)
        return std::nullopt;
    for (const Range& r : kRanges)
        if (idWeapon <= r.last)
            return r.category;
    return std::nullopt;
}

} // namespace bf
