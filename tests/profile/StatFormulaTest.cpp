/*
 * Checks the damage, fire rate and ammunition computed for a gun under the rules of three modes,
 * and also the firing interval and the weapon categories. The fixture starts the menu before each
 * of its tests, because the formulas read their numbers from the store that the menu fills. A
 * table of cases runs through one parameterised test, which picks the formula by mode. Two more
 * fixture tests write to the store first and then look for the effect, while the firing and
 * category tests start no game.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "profile/StatFormula.h"
#include "profile/WeaponCatalogue.h"
#include "support/HeadlessGame.h"

using namespace bf;

namespace {

// The formulas read the catalogue that the real menu wrote into a fresh profile.
class StatFormulaTest : public ::testing::Test, protected test::HeadlessGame {
protected:
    void SetUp() override { StartMenu(); }
};

enum class Mode { Offline, BattleRoyale, Deathmatch };

// One row holds a gun set-up and the stats expected of it. An empty firstLoad means the formula
// must hand out no ammunition at all, which is not the same as a load of 0/0.
struct StatCase {
    const char* name;
    Mode mode;
    GunSetup gun;
    float damage, fireRate;
    int ammo;
    std::optional<AmmoLoad> firstLoad;
};

GunSetup Gun(int id, int level) { return {.idGun = id, .levelGun = level}; }
// Offline gives a load without isMine. In the other two modes a gun that is neither isMine nor
// isBot gets none, so rows there that expect a load for a player's gun use this helper.
GunSetup Mine(int id, int level) { return {.idGun = id, .levelGun = level, .isMine = true}; }

// Rows are best read in pairs. Weapon 0 goes from 55 damage and 20 rounds at level 0 to 85 and 30
// at level 10, yet battle royale at level 10 gives 85 with only 20 rounds. Weapon 10 at level 0
// does 300 offline and 50 in the other modes. A bot set up with level 10 still gets 55, the level
// 0 figure.
const StatCase kStatCases[] = {
    // Offline: level-grown stats, the first set-up fills magazine and reserve.
    {"Weapon0Level0", Mode::Offline, Gun(0, 0), 55, 5, 20, AmmoLoad{20, 40}},
    {"Weapon0Level10", Mode::Offline, Gun(0, 10), 85, 6.5f, 30, AmmoLoad{30, 60}},
    {"Weapon5Level1Truncates", Mode::Offline, Gun(5, 1), 88, 3.15f, 9, AmmoLoad{9, 19}},
    {"SniperDoubled", Mode::Offline, {.idGun = 13, .isSniper = true}, 360, 1, 9, AmmoLoad{9, 18}},
    {"Shotgun10Boosted", Mode::Offline, Gun(10, 0), 300, 1, 5, AmmoLoad{5, 10}},
    {"Shotgun11Boosted", Mode::Offline, Gun(11, 0), 255, 1, 7, AmmoLoad{7, 14}},
    {"Shotgun12Level2Boosted", Mode::Offline, Gun(12, 2), 237, 1.2f, 10, AmmoLoad{10, 20}},
    {"BotComputesLevel0", Mode::Offline, {.idGun = 0, .levelGun = 10, .isBot = true}, 55, 5, 20, AmmoLoad{20, 40}},
    {"RepeatedSetupKeepsCounters", Mode::Offline, {.idGun = 0, .onceTimeSetupGun = false}, 55, 5, 20, std::nullopt},
    {"MinigunHasNoReserve", Mode::Offline, Gun(4, 3), 75.5f, 11.45f, 66, AmmoLoad{66, 0}},
    {"FlashlightOffline", Mode::Offline, Gun(21, 10), 0, 7, 99, AmmoLoad{99, 0}},
    {"UnknownWeaponIsAllZero", Mode::Offline, Gun(22, 3), 0, 0, 0, AmmoLoad{0, 0}},

    // Battle royale: shotguns cut, no sniper doubling, magazine and load at level 0.
    {"RoyaleSniperNotDoubled", Mode::BattleRoyale, {.idGun = 13, .isSniper = true, .isMine = true}, 180, 1, 9, AmmoLoad{9, 18}},
    {"RoyaleShotgun10", Mode::BattleRoyale, Mine(10, 0), 50, 1, 5, AmmoLoad{5, 10}},
    {"RoyaleShotgun11", Mode::BattleRoyale, Mine(11, 0), 170.0f / 3.0f, 1, 7, AmmoLoad{7, 14}},
    {"RoyaleShotgun12", Mode::BattleRoyale, Mine(12, 0), 70, 1, 9, AmmoLoad{9, 18}},
    {"RoyaleLevel10LoadAsLevel0", Mode::BattleRoyale, Mine(0, 10), 85, 6.5f, 20, AmmoLoad{20, 40}},
    {"RoyaleBotLevel0", Mode::BattleRoyale, {.idGun = 0, .levelGun = 10, .isBot = true}, 55, 5, 20, AmmoLoad{20, 40}},
    {"RoyalePickupKeepsItsAmmo", Mode::BattleRoyale, {.idGun = 0, .isMine = true, .isPickupGun = true}, 55, 5, 20, std::nullopt},
    {"RoyaleRemoteCopyKeepsItsAmmo", Mode::BattleRoyale, Gun(0, 0), 55, 5, 20, std::nullopt},
    {"RoyaleFlashlight", Mode::BattleRoyale, Mine(21, 0), 0, 7, 99, AmmoLoad{99, 0}},

    // Deathmatch: shotguns cut, magazine and load grow with the level.
    {"DeathmatchLevel10", Mode::Deathmatch, Mine(0, 10), 85, 6.5f, 30, AmmoLoad{30, 60}},
    {"DeathmatchSniperNotDoubled", Mode::Deathmatch, {.idGun = 13, .isSniper = true, .isMine = true}, 180, 1, 9, AmmoLoad{9, 18}},
    {"DeathmatchShotgun10", Mode::Deathmatch, Mine(10, 0), 50, 1, 5, AmmoLoad{5, 10}},
    {"DeathmatchPickupIsFilled", Mode::Deathmatch, {.idGun = 0, .isMine = true, .isPickupGun = true}, 55, 5, 20, AmmoLoad{20, 40}},
    {"DeathmatchBotLevel0", Mode::Deathmatch, {.idGun = 5, .levelGun = 7, .isBot = true}, 85, 3, 9, AmmoLoad{9, 18}},
    {"DeathmatchRemoteCopy", Mode::Deathmatch, Gun(0, 10), 85, 6.5f, 30, std::nullopt},
    {"DeathmatchFlashlight", Mode::Deathmatch, Mine(21, 10), 0, 7, 99, AmmoLoad{99, 0}},
};

class StatCases : public StatFormulaTest, public ::testing::WithParamInterface<StatCase> {};

} // namespace

TEST_P(StatCases, Compute) {
    const StatCase& c = GetParam();
    GunStats s = c.mode == Mode::Offline        ? StatFormula::Offline(c.gun)
                 : c.mode == Mode::BattleRoyale ? StatFormula::BattleRoyale(c.gun)
                                                : StatFormula::Deathmatch(c.gun);
    EXPECT_FLOAT_EQ(s.damage, c.damage);
    EXPECT_FLOAT_EQ(s.fireRate, c.fireRate);
    EXPECT_EQ(s.ammo, c.ammo);
    // This has to end the test on a mismatch, because the check below dereferences s.firstLoad
    // after testing only c.firstLoad.
    ASSERT_EQ(s.firstLoad.has_value(), c.firstLoad.has_value());
    if (c.firstLoad) {
        EXPECT_EQ(s.firstLoad->Text(), c.firstLoad->Text());
    }
}

// GoogleTest wants these names unique and made of letters, digits and underscores, so a new row
// needs a name that fits.
INSTANTIATE_TEST_SUITE_P(Formulas, StatCases, ::testing::ValuesIn(kStatCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatFormulaTest, GroundGunsAndWeaponCardsShowTheirLoad) {
    // Raised levels tell the two functions apart: weapon 0 now reads 30/60 on its card but still
    // 20/40 on the ground.
    store.SetInt("LevelWeapon0", 10);
    store.SetInt("LevelWeapon5", 1);
    EXPECT_EQ(StatFormula::GroundGun(16).Text(), "3/0");
    EXPECT_EQ(StatFormula::GroundGun(0).Text(), "20/40") << "ground guns ignore the players' levels";
    EXPECT_EQ(StatFormula::WeaponCard(0).Text(), "30/60");
    EXPECT_EQ(StatFormula::WeaponCard(5).Text(), "9/19");
    EXPECT_EQ(StatFormula::WeaponCard(9).Text(), "15/30") << "an unset level is level 0";
}

TEST_F(StatFormulaTest, FormulasReadTheStoredCatalogueNotACopy) {
    store.SetFloat("DamageMin0", 100);
    store.SetFloat("AmmoMin0", 7);
    GunStats s = StatFormula::Offline(Gun(0, 0));
    EXPECT_FLOAT_EQ(s.damage, 100);
    EXPECT_EQ(s.ammo, 7);
    // The reserve grows as the magazine shrinks: 7 + 53 is the same 60 rounds as the usual 20 +
    // 40, so the reserve is not simply twice the magazine.
    EXPECT_EQ(s.firstLoad->Text(), "7/53");
}

TEST(StatFormula, AGunFiresOnlyWhenMoreThanItsIntervalHasPassed) {
    struct Case {
        float now, lastFired, fireRate;
        bool fires;
    };
    // The interval is 1 / fireRate, so a rate of 7 needs a gap of more than about 0.143: 0.14 is
    // refused and 0.15 passes.
    const Case cases[] = {
        {0.2f, 0.0f, 5, false}, // exactly one interval: refused
        {0.2001f, 0.0f, 5, true},
        {11.0f, 10.0f, 1, false},
        {11.01f, 10.0f, 1, true},
        {10.14f, 10.0f, 7, false},
        {10.15f, 10.0f, 7, true},
        {100.0f, 0.0f, 0, false}, // a fire rate of 0 never fires
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatFormula::CanFire(c.now, c.lastFired, c.fireRate), c.fires)
            << c.now << " " << c.lastFired << " " << c.fireRate;
}

TEST(WeaponCatalogue, CategoriesFollowTheIdRanges) {
    struct Case {
        int id;
        const char* label;
        int slot;
    };
    // Both ends of each range are listed so that a shifted boundary shows up; ids 4 and 21 are
    // ranges of one.
    const Case cases[] = {
        {0, "AUTOMATIC GUN", 0}, {3, "AUTOMATIC GUN", 0}, {4, "MINIGUN", 1},
        {5, "HANDGUN", 2},       {9, "HANDGUN", 2},       {10, "SHOTGUN", 3},
        {12, "SHOTGUN", 3},      {13, "SNIPER", 4},       {15, "SNIPER", 4},
        {16, "GRENADE LAUNCHER", 5}, {18, "GRENADE LAUNCHER", 5}, {19, "FLAME GUN", 6},
        {20, "FLAME GUN", 6},    {21, "FLASHLIGHT", 7},
    };
    for (const Case& c : cases) {
        auto category = WeaponCatalogue::Category(c.id);
        ASSERT_TRUE(category) << c.id;
        EXPECT_EQ(category->label, c.label) << c.id;
        EXPECT_EQ(category->colourSlot, c.slot) << c.id;
    }
    // These are the nearest ids outside 0 to 21, and they must give an empty result.
    EXPECT_FALSE(WeaponCatalogue::Category(-1));
    EXPECT_FALSE(WeaponCatalogue::Category(22));
}
