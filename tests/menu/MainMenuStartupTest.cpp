/*
 * Starts the menu headless and checks what that start writes to the stored profile. The keys form
 * two groups: progress and choices, which get a default on a first start and are then left alone,
 * and the catalogue of prices, upgrade costs, starter items and default button positions, which
 * every start writes again. The tests run StartMenu on the fixture's store, in one case twice with
 * changed keys in between, and read the keys back by literal name or through ProfileKey. The last
 * test follows how long MainMenu::Instance stays set.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "menu/MainMenu.h"
#include "support/ProfileKey.h"
#include "support/HeadlessGame.h"

using namespace bf;

namespace {

// googletest builds a new fixture for each TEST_F, so each test begins with its own engine and
// store. The inheritance is protected, not private, because test bodies are subclasses of the
// fixture and use store, engine and StartMenu directly.
class MainMenuStartup : public ::testing::Test, protected test::HeadlessGame {
protected:
    // Every id in 0..count-1 whose flag reads "OK".
    std::set<int> Flagged(const std::string& base, int count) {
        // Absent and empty flags are both left out. Callers compare the whole set, so an id
        // flagged by mistake fails as surely as a missing one.
        std::set<int> ids;
        for (int id = 0; id < count; ++id)
            if (store.GetString(ProfileKey(base, id)) == "OK")
                ids.insert(id);
        return ids;
    }
};

struct LayoutKey {
    const char* button;
    float x, y;
};
// Typed from the factory layout table, not taken from the code.
constexpr LayoutKey kFactoryLayout[] = {
    {"Fire", -168, 154}, {"Reload", -210, 75}, {"Run", 57, 85.7f},
    {"Aim", -77.69995f, 199.8f}, {"Jump", -77.19995f, 46.39999f},
};

} // namespace

TEST_F(MainMenuStartup, AFreshInstallHoldsTheFirstRunDefaults) {
    StartMenu();
    ASSERT_TRUE(MainMenu::Instance);

    const std::pair<const char*, int> ints[] = {
        {"Money", 5000}, {"Gem", 25},      {"Elo", 1000},    {"HP", 100},
        {"Armor", 100},  {"MainWeapon", 0}, {"SubWeapon", 9}, {"SkinPlayer", 0},
    };
    for (auto [key, value] : ints)
        EXPECT_EQ(store.GetInt(key), value) << key;
    // GetInt returns 0 for a missing key as well, so the zeros in the list above cannot tell
    // stored from absent. HasInt can: MainWeapon is stored as 0, SkinPlayer is not stored.
    EXPECT_TRUE(store.HasInt("MainWeapon")) << "written, not merely absent";
    EXPECT_FALSE(store.HasInt("SkinPlayer")) << "the worn skin stays unset";
    EXPECT_EQ(store.GetString("TypeGame"), "BattleRoyale");
    EXPECT_EQ(store.GetString("OfflineMode"), "");
    for (int id = 0; id < 22; ++id)
        EXPECT_EQ(store.GetInt(ProfileKey("LevelWeapon", id)), 0) << id;

    // The two owned weapons are the ones equipped by default, MainWeapon 0 and SubWeapon 9.
    EXPECT_EQ(Flagged("WeaponIsOwned", 22), (std::set<int>{0, 9}));
    EXPECT_EQ(Flagged("WeaponIsMustBuy", 22), (std::set<int>{3, 4, 7, 8, 10, 12, 13, 15, 17, 18, 19, 20}));
    EXPECT_EQ(Flagged("SkinIsOwned", 14), (std::set<int>{0}));
    EXPECT_EQ(Flagged("SkinIsMustBuy", 14), (std::set<int>{}));

    for (const LayoutKey& k : kFactoryLayout)
        for (const char* layout : {"Default", "Current"}) {
            // The key is layout, button and axis joined: "Default", "Fire" and "X" give
            // DefaultFireX, which holds -168. On a first start the Current layout equals the
            // Default one.
            std::string base = std::string(layout) + k.button;
            EXPECT_EQ(store.GetFloat(base + "X"), k.x) << base;
            EXPECT_EQ(store.GetFloat(base + "Y"), k.y) << base;
        }
    // The stored X of Aim and Jump are the single-precision values, and those are not
    // the nearest floats to -77.7 and -77.2.
    EXPECT_EQ(store.GetFloat("DefaultAimX"), -77.69995f);
    // Floats of this size are about 0.0000076 apart, so the gap of 0.00005 spans several steps.
    // Tidying the constant to -77.7 would therefore change the stored value and fail here.
    EXPECT_NE(store.GetFloat("DefaultAimX"), -77.7f);
    EXPECT_EQ(store.GetFloat("CurrentJumpX"), -77.19995f);
    EXPECT_NE(store.GetFloat("CurrentJumpX"), -77.2f);
}

TEST_F(MainMenuStartup, TheCatalogueHoldsPricesCostsAndSkinPrices) {
    StartMenu();
    // Indexed by weapon id, 0 to 20. Id 21 has neither a price nor upgrade costs, which the checks
    // after the loop confirm.
    const int price[21] = {15000, 15000, 10000, 12500, 40000, 10000, 7500,  15000, 12500, 5000, 25000,
                           20000, 17500, 17500, 20000, 25000, 25000, 30000, 35000, 30000, 25000};
    for (int id = 0; id < 21; ++id)
        EXPECT_EQ(store.GetInt(ProfileKey("WeaponPrice", id)), price[id]) << id;
    EXPECT_FALSE(store.HasInt("WeaponPrice21")) << "the flashlight is never sold";
    for (int level = 1; level <= 10; ++level)
        EXPECT_FALSE(store.HasInt(ProfileKey("ProgressWeapon", 21, level))) << level;

    const int hp[10] = {100, 300, 500, 700, 1000, 1300, 1600, 1900, 2200, 2500};
    const int armor[10] = {300, 500, 700, 1000, 1500, 2000, 2500, 3000, 3500, 4000};
    // Levels in the keys count from 1, the arrays from 0: ProgressHP1 is hp[0], 100, and
    // ProgressHP10 is hp[9], 2500.
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(store.GetInt(ProfileKey("ProgressHP", n)), hp[n - 1]) << n;
        EXPECT_EQ(store.GetInt(ProfileKey("ProgressArmor", n)), armor[n - 1]) << n;
    }
    for (int id = 0; id < 14; ++id)
        EXPECT_EQ(store.GetInt(ProfileKey("SkinPrice", id)), 7500) << id;
}

// The id and the level are appended without a separator; the keys still never collide.
TEST_F(MainMenuStartup, UpgradeCostKeysJoinIdAndLevelWithoutASeparator) {
    StartMenu();
    struct Case {
        const char* key;
        int cost; // weapon, tier, level
    };
    // A key has one reading because levels run from 1 to 10: a final 0 means level 10, and another
    // final digit is the level itself. So 110 is weapon 1 at level 10, as level 0 does not exist,
    // and 111 is weapon 11 at level 1. A level 11 would break this, since weapon 1 would then also
    // produce 111.
    const Case cases[] = {
        {"ProgressWeapon110", 2500},  // weapon 1, tier 1, level 10
        {"ProgressWeapon111", 200},   // weapon 11, tier 2, level 1
        {"ProgressWeapon1110", 3100}, // weapon 11, tier 2, level 10
        {"ProgressWeapon113", 600},   // weapon 11, tier 2, level 3
        {"ProgressWeapon310", 2500},  // weapon 3, tier 1, level 10
        {"ProgressWeapon41", 300},    // weapon 4, tier 5, level 1
        {"ProgressWeapon410", 5000},  // weapon 4, tier 5, level 10
        {"ProgressWeapon2010", 3600}, // weapon 20, tier 3, level 10
    };
    for (const Case& c : cases)
        EXPECT_EQ(store.GetInt(c.key), c.cost) << c.key;

    std::set<std::string> keys;
    for (int id = 0; id <= 20; ++id)
        for (int level = 1; level <= 10; ++level) {
            keys.insert(ProfileKey("ProgressWeapon", id, level));
            EXPECT_TRUE(store.HasInt(ProfileKey("ProgressWeapon", id, level))) << id << " " << level;
        }
    // 21 weapons times 10 levels. The set drops duplicates, so two pairs sharing a key would make
    // it smaller.
    EXPECT_EQ(keys.size(), 210u);
}

TEST_F(MainMenuStartup, AnUpgradeCurveOutsideTheSixTiersWritesNothing) {
    StartMenu();
    // The values just outside the valid 0 to 5. Weapon 21 is used because startup writes no costs
    // for it, so a key found below could only come from these calls.
    for (int type : {-1, 6})
        MainMenu::Instance->SetupProgressWeapon(21, type);
    for (int level = 1; level <= 10; ++level)
        EXPECT_FALSE(store.HasInt(ProfileKey("ProgressWeapon", 21, level)));
    // The same weapon with a valid type does get its costs, which shows that the type, not the id,
    // held the earlier calls back.
    MainMenu::Instance->SetupProgressWeapon(21, 5);
    EXPECT_EQ(store.GetInt("ProgressWeapon2110"), 5000);
}

TEST_F(MainMenuStartup, ASecondStartKeepsProgressAndRewritesTheCatalogue) {
    StartMenu();
    // The player spent everything, changed mode and loadout and moved a button...
    const std::pair<const char*, int> progress[] = {
        {"Money", 0}, {"Gem", 0}, {"Elo", 985}, {"HP", 110}, {"Armor", 115},
        {"MainWeapon", 3}, {"SubWeapon", 5}, {"LevelWeapon3", 4},
    };
    // The zeros matter: money spent down to 0 must not be taken for a missing value and refilled
    // to 5000.
    for (auto [key, value] : progress)
        store.SetInt(key, value);
    store.SetString("TypeGame", "Deathmatch");
    store.SetString("WeaponIsOwned3", "OK");
    store.SetFloat("CurrentFireX", 12.5f);
    // ...and the stored catalogue is an older one.
    store.SetInt("WeaponPrice4", 1);
    store.SetInt("ProgressWeapon110", 1);
    store.SetInt("ProgressHP1", 1);
    store.SetInt("SkinPrice13", 1);
    store.SetFloat("DamageMin0", 1);
    store.SetFloat("UnitMaxAmmo21", 5);
    store.SetFloat("DefaultAimX", 0);
    store.SetString("WeaponIsMustBuy3", "");
    // Starter items are part of the catalogue, so their flags come back on the next start, while
    // the bought weapon 3 keeps the flag it has.
    store.SetString("WeaponIsOwned9", "");
    store.SetString("SkinIsOwned0", "");

    StartMenu();

    for (auto [key, value] : progress)
        EXPECT_EQ(store.GetInt(key), value) << key;
    EXPECT_EQ(store.GetString("TypeGame"), "Deathmatch");
    EXPECT_EQ(store.GetString("WeaponIsOwned3"), "OK");
    EXPECT_EQ(store.GetFloat("CurrentFireX"), 12.5f) << "the player's layout is copied only once";

    EXPECT_EQ(store.GetInt("WeaponPrice4"), 40000);
    EXPECT_EQ(store.GetInt("ProgressWeapon110"), 2500);
    EXPECT_EQ(store.GetInt("ProgressHP1"), 100);
    EXPECT_EQ(store.GetInt("SkinPrice13"), 7500);
    EXPECT_EQ(store.GetFloat("DamageMin0"), 55.0f);
    EXPECT_EQ(store.GetFloat("UnitMaxAmmo21"), 0.0f);
    EXPECT_EQ(store.GetFloat("DefaultAimX"), -77.69995f);
    EXPECT_EQ(store.GetString("WeaponIsMustBuy3"), "OK");
    EXPECT_EQ(store.GetString("WeaponIsOwned9"), "OK");
    EXPECT_EQ(store.GetString("SkinIsOwned0"), "OK");
}

TEST_F(MainMenuStartup, InstanceLivesAsLongAsTheMenuAndOnlyInItsEngine) {
    // An empty scene, so loading it leaves no menu behind.
    engine->RegisterScene("Elsewhere", [](Scene&) {});
    StartMenu();
    MainMenu* menu = engine->FindObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(MainMenu::Instance.Get(), menu);
    {
        test::HeadlessGame other;
        EXPECT_FALSE(MainMenu::Instance) << "another engine has no menu";
    }
    // Instance answers for the current engine, and creating the other game switched that. Without
    // switching back, the last check could pass merely because the wrong engine was asked.
    engine->MakeCurrent();
    engine->LoadScene("Elsewhere");
    engine->StepFrames(1);
    EXPECT_FALSE(MainMenu::Instance) << "destroyed with its scene";
}
