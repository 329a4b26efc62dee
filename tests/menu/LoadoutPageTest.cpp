// The loadout page played the way a player does: its cards, the detail panel, the slot
// summaries and the preview character, on a real menu with a fresh or a prepared profile.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/CheckButtonAd.h"
#include "character/IKPlayer.h"
#include "driver/Driver.h"
#include "menu/LoadoutPage.h"
#include "menu/MainMenu.h"
#include "menu/ObjectRotateScale.h"
#include "menu/ShopScene.h"
#include "platform/ads/AdService.h"
#include "platform/ads/HouseAdProvider.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "profile/Prefs.h"
#include "weapons/ShowWeapon.h"

namespace bf::test {
namespace {

// The page paths end in a slash for appending child names. To reach the component on the page
// object itself the slash has to come off again.
const std::string kPage = "Canvas/LoadoutPage/";
const std::string kDetail = kPage + "Detail/";
const std::string kHome = "Canvas/HomePage/";

// Deriving from both the test base and the scene lets the tests call Open, Tap and the store as
// their own members. The clock stands still unless a test changes it, so stepping the engine does
// not use up a trial.
struct Loadout : ::testing::Test, ShopScene {
    LocalTime clock{2026, 12, 24, 10, 20, 0};
    // A fixed time of day, far from midnight, for the trial clocks.
    Loadout() { Time::SetClock([this] { return clock; }); }
    // The clock function is shared by the whole program and captures this fixture, so it has to be
    // replaced before the fixture goes away.
    ~Loadout() override { Time::SetClock({}); }
    // Also called a second time within a test, after the store was written directly, so that the
    // page is built from the new values.
    void OpenPage() {
        Open();
        Tap("Canvas/Tabs/LoadoutTab");
    }
    bool Shown(const std::string& path) { return Active(path); }
    float Width(const std::string& path) { return Get<RectTransform>(path)->rect().width(); }
    // Dereferences the instance, so a scene with the preview character must be open.
    ShowWeapon& preview() { return *ShowWeapon::Instance; }
};

TEST_F(Loadout, AFreshInstallOwnsWeapons0And9AndSellsTheRest) {
    OpenPage();
    // The page starts on the main list, so the sub list needs a tap first. Both lists must agree,
    // since ownership belongs to the weapon and not to the slot.
    for (bool sub : {false, true}) {
        if (sub)
            Tap(kPage + "SubWeaponButton");
        for (int id = 0; id <= 20; ++id) {
            SCOPED_TRACE((sub ? "sub card " : "main card ") + std::to_string(id));
            const std::string card = WeaponCard(sub, id);
            const bool owned = id == 0 || id == 9;
            EXPECT_EQ(Shown(card + "/Buttons/UpgradeMoneyButton"), owned);
            EXPECT_EQ(Shown(card + "/Buttons/UpgradeGemButton"), owned);
            EXPECT_EQ(Shown(card + "/Buttons/BuyMoneyButton"), !owned);
            EXPECT_EQ(Shown(card + "/Buttons/BuyGemButton"), !owned);
            if (!owned) { // 5000 money and 25 gems buy nothing
                EXPECT_FALSE(Interactable(card + "/Buttons/BuyMoneyButton"));
                EXPECT_FALSE(Interactable(card + "/Buttons/BuyGemButton"));
            }
        }
        EXPECT_FALSE(ObjectPath::Find(*engine, WeaponCard(sub, 21))) << "weapon 21 has no price: no card";
    }
    EXPECT_EQ(TextOf(WeaponCard(true, 1) + "/Buttons/BuyMoneyButton/Plate/Price"), "$15000");
    EXPECT_EQ(TextOf(WeaponCard(true, 1) + "/Buttons/BuyGemButton/Plate/Price"), "150");
    // The equipped weapons, on the page and at home.
    for (const std::string& at : {kPage, kHome}) {
        // Magazine, then reserve: weapon 0 has 60 rounds in total with 20 loaded, which leaves 40.
        EXPECT_EQ(TextOf(at + "MainWeaponButton/Ammo"), "20/40") << at;
        EXPECT_EQ(TextOf(at + "SubWeaponButton/Ammo"), "15/30") << at;
        EXPECT_EQ(TextOf(at + "MainWeaponButton/Level/Badge/Text"), "LV.1") << at;
    }
}

// The first balance covers weapon 1's $15000, which shows that weapon 3's money button is off for
// its kind and not for lack of money. With 125 gems its gem button turns on.
TEST_F(Loadout, AMustBuyWeaponIsSoldForGemsOnly) {
    Balance(20000, 0);
    OpenPage();
    EXPECT_TRUE(Interactable(WeaponCard(false, 1) + "/Buttons/BuyMoneyButton"));
    EXPECT_FALSE(Interactable(WeaponCard(false, 3) + "/Buttons/BuyMoneyButton")) << "must-buy: gems only";
    EXPECT_FALSE(Interactable(WeaponCard(false, 3) + "/Buttons/BuyGemButton"));
    Balance(20000, 125);
    OpenPage();
    EXPECT_TRUE(Interactable(WeaponCard(false, 3) + "/Buttons/BuyGemButton"));
}

TEST_F(Loadout, BuyingWhileEditingTheSubSlotEquipsItThere) {
    Balance(20000, 0);
    OpenPage();
    Tap(kPage + "SubWeaponButton");
    TapCard(WeaponCard(true, 1), "Buttons/BuyMoneyButton");
    // 20000 less the price of 15000.
    EXPECT_EQ(store.GetInt("Money"), 5000);
    EXPECT_TRUE(Owned("WeaponIsOwned1"));
    // The purchase goes to the slot being edited, so the main slot keeps weapon 0. The summaries,
    // the header and the preview below follow without the page being opened again.
    EXPECT_EQ(store.GetInt("SubWeapon"), 1);
    EXPECT_EQ(store.GetInt("MainWeapon"), 0);
    EXPECT_TRUE(Shown(WeaponCard(true, 1) + "/Buttons/UpgradeMoneyButton")) << "the card turned";
    EXPECT_FALSE(Shown(WeaponCard(true, 1) + "/Buttons/BuyMoneyButton"));
    EXPECT_EQ(TextOf(kPage + "SubWeaponButton/Ammo"), "25/50");
    EXPECT_EQ(TextOf(kHome + "SubWeaponButton/Ammo"), "25/50");
    EXPECT_EQ(TextOf("Canvas/Header/Money/MoneyText"), "5000");
    EXPECT_EQ(preview().idWeapon, 1);
    // The other list never equips: its slot is not the one being edited.
    EXPECT_TRUE(Shown(WeaponCard(true, 1)));
    EXPECT_FALSE(Active(kPage + "MainWeaponPage"));
}

// A card of a weapon neither owned nor on trial changes the preview and the panel only.
// On a fresh install no clock was written: it reads 0, which must not count as a trial.
TEST_F(Loadout, SelectingAnUnownedUntriedCardOnlyPreviewsIt) {
    OpenPage();
    for (int id : {15, 6}) { // must-buy, and sold for money
        SCOPED_TRACE(id);
        TapCard(WeaponCard(false, id));
        EXPECT_EQ(preview().idWeapon, id);
        // The component sits on the page object, so the trailing slash is cut off the path.
        EXPECT_EQ(Get<LoadoutPage>(kPage.substr(0, kPage.size() - 1))->idWeapon, id);
        EXPECT_TRUE(Active(WeaponCard(false, id) + "/Selected"));
        EXPECT_FALSE(Active(WeaponCard(false, 0) + "/Selected"));
        EXPECT_EQ(store.GetInt("MainWeapon"), 0);
        EXPECT_EQ(TextOf(kPage + "MainWeaponButton/Ammo"), "20/40") << "the summary keeps the equipped weapon";
        // Long enough for the watchdog to run, so a wrongly equipped or wrongly removed weapon
        // would show in the store.
        engine->StepSeconds(2.2f); // the watchdog finds nothing to take back
        EXPECT_EQ(store.GetInt("MainWeapon"), 0);
    }
    // This is weapon 6's damage, because 6 is the last card tapped in the loop.
    EXPECT_EQ(TextOf(kDetail + "Damage/Value"), "70");
    // A running trial equips.
    store.SetInt("TimeIDTry6", Time::Now().SecondsSinceMidnight() - 30);
    TapCard(WeaponCard(false, 6));
    EXPECT_EQ(store.GetInt("MainWeapon"), 6);
    // One that ran out does not, though the watchdog has not written -1 yet.
    store.SetInt("TimeIDTry5", Time::Now().SecondsSinceMidnight() - 121);
    TapCard(WeaponCard(false, 5));
    EXPECT_EQ(store.GetInt("MainWeapon"), 6);
}

TEST_F(Loadout, StatBarsAndTextsOfWeapon0AtLevels0And10) {
    struct Case {
        int level;
        const char* cardLevel;
        const char* summaryLevel;
        float damageWidth;
        const char* damage, *fireRate, *magazine, *total, *ammo;
    };
    // Levels are stored from 0 and shown from 1, so 10 reads LV.11 in the summaries, while the
    // card and the panel say LV.MAX. The widths fit a bar 740 wide that is full at 400 damage: 55
    // gives 101.75 and 85 gives 157.25. The ammo text is the magazine and the rest of the total,
    // so 30 of 90 reads 30/60.
    const Case cases[] = {{0, "LV.1", "LV.1", 101.75f, "55", "5", "20", "60", "20/40"},
                          {10, "LV.MAX", "LV.11", 157.25f, "85", "6.5", "30", "90", "30/60"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Written before the page opens, because that is when the page picks up the new level.
        store.SetInt("LevelWeapon0", c.level);
        OpenPage();
        EXPECT_EQ(TextOf(WeaponCard(false, 0) + "/Level"), c.cardLevel);
        EXPECT_EQ(TextOf(kDetail + "IconStage/Level"), c.cardLevel);
        EXPECT_EQ(TextOf(kPage + "MainWeaponButton/Level/Badge/Text"), c.summaryLevel);
        EXPECT_EQ(TextOf(kHome + "MainWeaponButton/Level/Badge/Text"), c.summaryLevel);
        // Min and Max mark the weapon's range and are the same in both cases; Current moves from
        // one to the other, meeting Min at level 0 and Max at level 10.
        EXPECT_FLOAT_EQ(Width(kDetail + "Damage/Bars/Min"), 101.75f);
        EXPECT_FLOAT_EQ(Width(kDetail + "Damage/Bars/Current"), c.damageWidth);
        EXPECT_FLOAT_EQ(Width(kDetail + "Damage/Bars/Max"), 157.25f);
        EXPECT_FLOAT_EQ(Get<RectTransform>(kDetail + "Damage/Bars/Current")->rect().height(), 35);
        EXPECT_EQ(TextOf(kDetail + "Damage/Value"), c.damage);
        EXPECT_EQ(TextOf(kDetail + "FireRate/Value"), c.fireRate);
        EXPECT_EQ(TextOf(kDetail + "Ammo/Value"), c.magazine);
        EXPECT_EQ(TextOf(kDetail + "MaxAmmo/Value"), c.total);
        EXPECT_EQ(TextOf(kPage + "MainWeaponButton/Ammo"), c.ammo);
        // At the top level the money button is disabled and the price gives way to a label.
        const bool max = c.level == 10;
        EXPECT_EQ(Interactable(WeaponCard(false, 0) + "/Buttons/UpgradeMoneyButton"), !max);
        EXPECT_EQ(Active(WeaponCard(false, 0) + "/Buttons/UpgradeMoneyButton/Plate/Max"), max);
        EXPECT_EQ(Active(WeaponCard(false, 0) + "/Buttons/UpgradeGemButton/Plate/Done"), max);
        EXPECT_EQ(Active(WeaponCard(false, 0) + "/Buttons/UpgradeGemButton/Plate/Price"), !max);
    }
    // Stats past their scale stop at the bar's end: the minigun fires 12.5 a second at 10.
    store.SetInt("LevelWeapon4", 10);
    TapCard(WeaponCard(false, 4));
    // The scale ends at 12 shots a second. The base rate of 11 fills 11/12 of the bar, about 678,
    // while 12.5 would come to about 771 and is cut to 740.
    EXPECT_FLOAT_EQ(Width(kDetail + "FireRate/Bars/Min"), 740 * 11 / 12.0f);
    EXPECT_FLOAT_EQ(Width(kDetail + "FireRate/Bars/Current"), 740);
}

// One level adds 3 damage and 1 round to the magazine: 55 becomes 58 and 20/40 becomes 21/42, in
// line with the 85 and 30/60 that ten levels give. The price rises too, from 100 to 300, and the
// button must show the new one straight away.
TEST_F(Loadout, AnUpgradeCostsTheShownPriceAndRefreshesEverything) {
    Balance(1000, 0);
    OpenPage();
    const std::string button = WeaponCard(false, 0) + "/Buttons/UpgradeMoneyButton";
    EXPECT_EQ(TextOf(button + "/Plate/Price"), "$100");
    Tap(button);
    EXPECT_EQ(store.GetInt("Money"), 900);
    EXPECT_EQ(store.GetInt("LevelWeapon0"), 1);
    EXPECT_EQ(TextOf(button + "/Plate/Price"), "$300");
    EXPECT_EQ(TextOf(kDetail + "Damage/Value"), "58");
    EXPECT_EQ(TextOf(kHome + "MainWeaponButton/Ammo"), "21/42");
    EXPECT_EQ(TextOf("Canvas/Header/Money/MoneyText"), "900");
}

// The slot chosen at home is shared with the loadout page, which opens on that slot's list. The
// preview follows at once: 9 is the starting sub weapon and 0 the starting main weapon.
TEST_F(Loadout, TheSlotButtonsAtHomeChooseTheSlotThePageEdits) {
    Open();
    Tap(kHome + "SubWeaponButton");
    EXPECT_TRUE(Active(kHome + "SubWeaponButton/Selected"));
    EXPECT_FALSE(Active(kHome + "MainWeaponButton/Selected"));
    EXPECT_EQ(preview().idWeapon, 9);
    Tap("Canvas/Tabs/LoadoutTab");
    EXPECT_TRUE(Active(kPage + "SubWeaponPage"));
    EXPECT_FALSE(Active(kPage + "MainWeaponPage"));
    EXPECT_TRUE(Active(WeaponCard(true, 9) + "/Selected"));
    Tap("Canvas/Tabs/HomeTab");
    Tap(kHome + "MainWeaponButton");
    EXPECT_EQ(preview().idWeapon, 0);
    EXPECT_TRUE(Active(kHome + "MainWeaponButton/Selected"));
}

TEST_F(Loadout, StoredWeaponsOutOfRangeReadAsTheDefaults) {
    store.SetString("FirstMainWeapon", "OK");
    store.SetString("FirstSubWeapon", "OK");
    // One id is above the range and the other below it. They fall back to different weapons, the
    // main slot to 0 and the sub slot to 9, whose ammo is 15/30.
    store.SetInt("MainWeapon", 99);
    store.SetInt("SubWeapon", -4);
    OpenPage();
    EXPECT_EQ(preview().idWeapon, 0);
    EXPECT_EQ(TextOf(kPage + "MainWeaponButton/Ammo"), "20/40");
    EXPECT_EQ(TextOf(kHome + "SubWeaponButton/Ammo"), "15/30");
    EXPECT_TRUE(Active(WeaponCard(false, 0) + "/Selected"));
}

// The preview's pose by weapon family; the flashlight keeps the one before.
TEST_F(Loadout, ThePreviewPosesTheCharacterForEachWeaponFamily) {
    Open();
    ShowWeapon& show = preview();
    auto* animator = show.GetComponent<Animator>();
    auto* ik = show.GetComponent<IKPlayer>();
    struct Case {
        int id, weaponType;
        float bodyVertical;
        bool handgun;
    };
    // The order matters for the last entry: 21 sets no pose of its own, so its expected values are
    // those of weapon 20 just before it.
    const Case cases[] = {{0, 2, 0, false},  {3, 2, 0, false},     {4, 9, 0, false},      {5, 2, 0, true},
                          {9, 2, 0, true},   {10, 4, 0, false},    {15, 4, 0, false},     {16, 8, -0.03f, false},
                          {18, 8, -0.03f, false}, {19, 2, 0, false}, {20, 2, 0, true}, {21, 2, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        show.SetWeapon(c.id);
        engine->StepFrames(1);
        EXPECT_EQ(show.idTypeGunAnimation, c.weaponType);
        EXPECT_EQ(animator->GetInteger("WeaponType_int"), c.weaponType);
        EXPECT_FLOAT_EQ(animator->GetFloat("Body_Vertical_f"), c.bodyVertical);
        EXPECT_EQ(ik->isHandgun, c.handgun);
        // Besides the chosen model being on, the other 21 must be off, or two weapons would show
        // in the character's hands.
        for (int other = 0; other < 22; ++other)
            EXPECT_EQ(show.listWeapon[other]->activeSelf(), other == c.id) << other;
    }
    // In the table above, 21 follows a weapon of type 2, so a default of 2 would look the same as
    // a kept pose. Coming from 16, with type 8 and a lean of -0.03, the two can be told apart.
    show.SetWeapon(16);
    show.SetWeapon(21);
    EXPECT_EQ(animator->GetInteger("WeaponType_int"), 8) << "the launcher's family stays";
    EXPECT_FLOAT_EQ(animator->GetFloat("Body_Vertical_f"), -0.03f);
}

// A card's try button: owned, must-buy, or a two-minute trial for a video watched to the
// end, equipped in the slot of the list it was pressed on, and taken back after.
TEST_F(Loadout, ATryButtonEquipsTheWeaponForTwoMinutes) {
    HouseAdProvider& house = *engine->Get<AdService>()->house();
    // Set before the page opens, so that the half second stepped below is enough for a video to
    // load.
    house.SetLoadDelay(0.2f);
    OpenPage();
    Tap(kPage + "SubWeaponButton");
    engine->StepSeconds(0.5f); // a video loads and the buttons see it
    struct Case {
        int id;
        const char* text;
        bool interactable;
    };
    // Weapon 3 still reads TRY but cannot be pressed, so the text alone does not tell whether a
    // trial is possible. Weapon 5 comes last because its card must be the one scrolled into view
    // for the tap after the loop.
    for (const Case& c : {Case{9, "OWNED", false}, Case{3, "TRY", false}, Case{5, "TRY", true}}) {
        const std::string button = WeaponCard(true, c.id) + "/Buttons/TryButton";
        Reveal(WeaponCard(true, c.id));
        EXPECT_EQ(Get<CheckButtonAd>(button)->statusText(), c.text) << c.id;
        EXPECT_EQ(Interactable(button), c.interactable) << c.id;
    }
    Tap(WeaponCard(true, 5) + "/Buttons/TryButton");
    // The video has to finish before it is closed, since the reward is for one watched to the end.
    // The frames in between let the finish be handled first.
    house.FinishNow();
    engine->StepFrames(2);
    house.CloseNow();
    engine->StepSeconds(1.2f); // the reward waits a second
    EXPECT_EQ(store.GetInt("SubWeapon"), 5);
    EXPECT_EQ(store.GetInt("MainWeapon"), 0);
    EXPECT_EQ(Get<LoadoutPage>("Canvas/LoadoutPage")->idWeapon, 5);
    EXPECT_EQ(preview().idWeapon, 5);
    EXPECT_TRUE(Active(WeaponCard(true, 5) + "/Selected"));
    EXPECT_EQ(TextOf(kPage + "SubWeaponButton/Ammo"), "9/18");
    EXPECT_EQ(TextOf(kHome + "SubWeaponButton/Ammo"), "9/18");
    // Still the full two minutes although more than a second was stepped, because the trial reads
    // the fixture's clock and that has not moved.
    EXPECT_EQ(Get<CheckButtonAd>(WeaponCard(true, 5) + "/Buttons/TryButton")->statusText(), "2:00");

    clock.minute = 22; // two minutes on: the watchdog takes it back in two steps
    engine->StepSeconds(2.5f);
    EXPECT_EQ(store.GetInt("SubWeapon"), 9);
    // The start time is replaced by -1 to mark the trial as over, and the slot goes back to weapon
    // 9, which the profile owns.
    EXPECT_EQ(store.GetInt("TimeIDTry5"), -1);
    EXPECT_EQ(TextOf(kPage + "SubWeaponButton/Ammo"), "15/30");
    EXPECT_EQ(Get<LoadoutPage>("Canvas/LoadoutPage")->idWeapon, 9);
    EXPECT_TRUE(Active(WeaponCard(true, 9) + "/Selected"));
}

TEST_F(Loadout, TheDriverScrollsTheListAndReadsThePages) {
    OpenPage();
    Driver driver(*engine);
    auto ask = [&](const nlohmann::json& request) { return nlohmann::json::parse(driver.Handle(request.dump())); };
    const std::string list = kPage + "MainWeaponPage/List";
    auto* content = Get<RectTransform>(list + "/Content");
    // Dragging up by 200 moves the content by at least as much. The frames run afterwards without
    // further input, so what it gains past 220 comes from the list's own momentum.
    ask({{"cmd", "drag"}, {"path", list}, {"dx", 0}, {"dy", 200}});
    ask({{"cmd", "frames"}, {"n", 1}});
    EXPECT_GE(content->anchoredPosition.y, 200) << "the list followed the finger";
    ask({{"cmd", "frames"}, {"n", 30}});
    EXPECT_GT(content->anchoredPosition.y, 220) << "and flew on";
    // The list has moved, so the card is scrolled back into view before it is tapped.
    Reveal(WeaponCard(false, 6));
    Tap(WeaponCard(false, 6));
    // Returns the fields of the first object of the type, or a null value when there is none, in
    // which case the comparisons below fail.
    auto fields = [&](const char* type) {
        auto answer = ask({{"cmd", "objects"}, {"type", type}});
        EXPECT_TRUE(answer["ok"].get<bool>()) << type;
        return answer["objects"].empty() ? nlohmann::json() : answer["objects"][0]["fields"];
    };
    EXPECT_EQ(fields("LoadoutPage")["idWeapon"], 6);
    // Type 0 is the main slot, the one the page edits when no other was chosen.
    EXPECT_EQ(fields("LoadoutPage")["type"], 0);
    EXPECT_EQ(fields("ShowWeapon")["idWeapon"], 6);
    EXPECT_EQ(fields("ShowWeapon")["idTypeGunAnimation"], 2);
    EXPECT_EQ(fields("SkinPage")["idSkin"], 0);
    EXPECT_EQ(fields("SkinPlayer")["idSkin"], 0);
    EXPECT_TRUE(fields("ObjectRotateScale").contains("time"));
}

TEST_F(Loadout, TheTurntableTurnsFiftyDegreesASecond) {
    Open();
    auto* turntable = engine->FindObjectOfType<ObjectRotateScale>();
    ASSERT_TRUE(turntable);
    EXPECT_FLOAT_EQ(turntable->maxScale, 1.75f);
    EXPECT_FLOAT_EQ(turntable->maxTime, 1.25f);
    // The heading comes from the forward vector's x and z, which avoids reading angles back from a
    // quaternion. atan2 gives -180 to 180 degrees.
    auto yaw = [&] {
        const Vector3 f = turntable->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    };
    const float before = yaw();
    // Twenty frames of 0.05 s, about 2.5 degrees in a frame, so the turn has to scale with the
    // frame time.
    engine->StepSeconds(1.0f, 0.05f);
    float turned = yaw() - before;
    // A turn across the 180 degree line comes out negative: from 170 to -140 is -310, and adding
    // 360 gives the real 50.
    if (turned < 0)
        turned += 360;
    EXPECT_NEAR(turned, 50, 0.05f);
}

} // namespace
} // namespace bf::test
