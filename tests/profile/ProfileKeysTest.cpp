/*
 * Pins down how profile keys are spelled in the store, which guard belongs to each, and which
 * value types they accept. The type rules are checked while compiling, through a concept that asks
 * whether Prefs::Set would take a given pair. The spellings run as a table, and the remaining
 * tests write through Prefs and read the raw store by literal name, so a wrong key can't hide
 * behind a matching read. Existing profiles are found by these strings, so changing one here means
 * losing the value saved under it.
 */
#include <climits>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "profile/Prefs.h"
#include "support/HeadlessGame.h"

using namespace bf;

namespace {

// A write takes exactly the key's kind; these would otherwise convert and store a
// value under a kind nothing reads.
template <class K, class V>
concept Settable = requires(K k, V v) { Prefs::Set(k, v); };
// A float or a bool would convert to int without a word, so the overloads have to refuse them.
static_assert(Settable<key::Int, int> && !Settable<key::Int, float> && !Settable<key::Int, bool>);
// An unsuffixed literal such as 800.5 is a double and is refused as well; callers write 800.5f.
static_assert(Settable<key::Float, float> && !Settable<key::Float, double> && !Settable<key::Float, int>);
// A string literal decays to a pointer, and a pointer converts to bool as true, so this pair would
// otherwise compile and store a yes.
static_assert(Settable<key::Flag, bool> && !Settable<key::Flag, const char*> && !Settable<key::Flag, int>);
static_assert(Settable<key::String, std::string> && !Settable<key::String, int> &&
              !Settable<key::String, bool>);
static_assert(std::is_same_v<decltype(Prefs::Get(key::Sensitivity)), float>);
static_assert(std::is_same_v<decltype(Prefs::Get(key::AutoFire)), bool>);
// Being in a static_assert, this also proves that the indexed name is put together at compile
// time.
static_assert(key::LevelWeapon[3].view() == "LevelWeapon3", "indexed keys are constants too");

// Each key as the store spells it, and its guard.
struct Spelling {
    std::string key; // a copy: an indexed key is a temporary
    const char* stored;
    // Points to the flag that marks the key's first write, or is null for a key without one.
    // guardStored is null in the same rows.
    const key::Flag* guard;
    const char* guardStored;
};

// Some keys share a guard: Elo and TypeGame both have FirstElo, Quality and ScaleRender both have
// FirstQuality. Indices are appended in plain decimal, with a minus sign where needed, and the row
// with INT_MIN and INT_MAX covers the longest pair of numbers two int indices can give.
const Spelling kSpellings[] = {
    {std::string(key::Money.view()), "Money", key::Money.guard, "FirstMoney"},
    {std::string(key::Gem.view()), "Gem", key::Gem.guard, "FirstGem"},
    {std::string(key::Elo.view()), "Elo", key::Elo.guard, "FirstElo"},
    {std::string(key::TypeGame.view()), "TypeGame", key::TypeGame.guard, "FirstElo"},
    {std::string(key::HP.view()), "HP", key::HP.guard, "FirstHP"},
    {std::string(key::Armor.view()), "Armor", key::Armor.guard, "FirstArmor"},
    {std::string(key::MainWeapon.view()), "MainWeapon", key::MainWeapon.guard, "FirstMainWeapon"},
    {std::string(key::SubWeapon.view()), "SubWeapon", key::SubWeapon.guard, "FirstSubWeapon"},
    {std::string(key::Quality.view()), "Quality", key::Quality.guard, "FirstQuality"},
    {std::string(key::ScaleRender.view()), "ScaleRender", key::ScaleRender.guard, "FirstQuality"},
    {std::string(key::Sound.view()), "Sound", key::Sound.guard, "FirstSound"},
    {std::string(key::SoundSlider.view()), "SoundSlider", key::SoundSlider.guard, "FirstSoundSlider"},
    {std::string(key::SensitivitySlider.view()), "SensitivitySlider", key::SensitivitySlider.guard, "FirstSensitivitySlider"},
    {std::string(key::Sensitivity.view()), "Sensitivity", key::Sensitivity.guard, "FirstSensitivitySlider"},
    {std::string(key::AutoFire.view()), "AutoFire", key::AutoFire.guard, "FirstAutoFire"},
    {std::string(key::AutoAim.view()), "AutoAim", key::AutoAim.guard, "FirstAutoAim"},
    {std::string(key::CurrentJumpY.view()), "CurrentJumpY", key::CurrentJumpY.guard, "FirstCustomControl"},
    {std::string(key::IDGamePopupAds.view()), "IDGamePopupAds", key::IDGamePopupAds.guard, "FirstIDGamePopupAds"},
    {std::string(key::Level.view()), "Level", nullptr, nullptr},
    {std::string(key::MoneyResult.view()), "MoneyResult", nullptr, nullptr},
    {std::string(key::NamePlayer.view()), "NamePlayer", nullptr, nullptr},
    {std::string(key::FirstPlayername.view()), "FirstPlayername", nullptr, nullptr},
    {std::string(key::ModeGame2.view()), "ModeGame2", nullptr, nullptr},
    {std::string(key::DefaultAimX.view()), "DefaultAimX", nullptr, nullptr},
    {std::string(key::TypeWeaponReward.view()), "TypeWeaponReward", nullptr, nullptr},
    {std::string(key::SkinIsMustBuy[13].view()), "SkinIsMustBuy13", nullptr, nullptr},
    {std::string(key::TimeIDTry[3].view()), "TimeIDTry3", nullptr, nullptr},
    {std::string(key::ProgressHP[10].view()), "ProgressHP10", nullptr, nullptr},
    {std::string(key::UnitMaxAmmo[21].view()), "UnitMaxAmmo21", nullptr, nullptr},
    // Id and level without a separator; the two index orders never meet in 0..21 x 1..10.
    {std::string(key::ProgressWeapon[1][10].view()), "ProgressWeapon110", nullptr, nullptr},
    {std::string(key::ProgressWeapon[11][1].view()), "ProgressWeapon111", nullptr, nullptr},
    {std::string(key::ProgressWeapon[INT_MIN][INT_MAX].view()), "ProgressWeapon-21474836482147483647", nullptr, nullptr},
    {std::string(key::LevelWeapon[-1].view()), "LevelWeapon-1", nullptr, nullptr},
};

TEST(ProfileKeys, SpelledAsStoredWithTheirGuards) {
    for (const Spelling& s : kSpellings) {
        EXPECT_EQ(s.key, s.stored);
        // A row without a guard name must have no guard pointer either, and is left here before
        // the pointer is used.
        if (!s.guardStored) {
            EXPECT_EQ(s.guard, nullptr) << s.stored;
            continue;
        }
        // ASSERT, not EXPECT, because the next line dereferences the pointer.
        ASSERT_NE(s.guard, nullptr) << s.stored;
        EXPECT_EQ(s.guard->view(), s.guardStored) << s.stored;
    }
}

// The store used below is inherited from HeadlessGame, and gtest makes a new fixture for each
// test, so written values are read back within one test.
class PrefsTest : public ::testing::Test, protected test::HeadlessGame {};

TEST_F(PrefsTest, EachKindLandsUnderItsStoredKeyAndKind) {
    Prefs::Set(key::Money, 9000);
    Prefs::Set(key::Sensitivity, 800.5f);
    Prefs::Set(key::TypeGame, "Deathmatch");
    Prefs::Set(key::LevelWeapon[7], 4);
    Prefs::Set(key::ProgressWeapon[3][10], 2500);
    EXPECT_EQ(store.GetInt("Money"), 9000);
    EXPECT_FLOAT_EQ(store.GetFloat("Sensitivity"), 800.5f);
    // The kinds are kept apart: a float under this name doesn't count as an int.
    EXPECT_FALSE(store.HasInt("Sensitivity"));
    EXPECT_EQ(store.GetString("TypeGame"), "Deathmatch");
    EXPECT_EQ(store.GetInt("LevelWeapon7"), 4);
    // Weapon index 3 and level 10 are joined without a separator, giving 310.
    EXPECT_EQ(store.GetInt("ProgressWeapon310"), 2500);
    EXPECT_EQ(Prefs::Get(key::Money), 9000);
}

TEST_F(PrefsTest, FlagsAreOkOrEmpty) {
    // A flag that was never written reads as false.
    EXPECT_FALSE(Prefs::Get(key::RateGame));
    Prefs::Set(key::RateGame, true);
    EXPECT_EQ(store.GetString("RateGame"), "OK");
    EXPECT_TRUE(Prefs::Get(key::RateGame));
    Prefs::Set(key::RateGame, false);
    // Setting false leaves an entry with an empty string instead of removing the key.
    EXPECT_TRUE(store.HasString("RateGame"));
    EXPECT_EQ(store.GetString("RateGame"), "");
    store.SetString("WeaponIsOwned5", "yes"); // nothing writes this; only "OK" is yes
    EXPECT_FALSE(Prefs::Get(key::WeaponIsOwned[5]));
}

TEST_F(PrefsTest, OnceWritesUnderItsGuardOnlyOnce) {
    int runs = 0;
    // The second round would store 5001, so finding 5000 afterwards shows that the guard kept the
    // callback from running again.
    for (int i = 0; i < 2; ++i)
        Prefs::Once(*key::Money.guard, [&] { ++runs; Prefs::Set(key::Money, 5000 + i); });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(store.GetString("FirstMoney"), "OK");
    EXPECT_EQ(store.GetInt("Money"), 5000);
}

} // namespace
