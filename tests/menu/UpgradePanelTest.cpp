// The health and armor upgrade panels of the home page, pressed the way a player does.
#include <string>

#include <gtest/gtest.h>

#include "menu/MainMenu.h"
#include "menu/MenuScene.h"
#include "platform/ui/Image.h"

using namespace bf;
using test::MenuScene;

namespace {

// Runs the same checks over two upgrade tracks, health and armor, which differ in paths, store
// keys, gain per level and costs. A test sets the balance or stored level, opens the menu, then
// reads button state, plate colour and texts before and after pressing. A stored level of n puts
// level n + 1 on offer at costs[n], and its gem price is that cost divided by 100.
// MainMenu::Instance is read after Open, once the scene has set it.
struct Track {
    const char* panel; // under the home page
    const char* level; // stored level
    const char* current;
    int perLevel;
    int costs[10]; // money cost of levels 1..10, typed from the cost table
};
// Tests pick rows by index, 0 for health and 1 for armor, so the order has to stay.
const Track kTracks[] = {
    {"HPPanel", "LevelHP", "HP", 10, {100, 300, 500, 700, 1000, 1300, 1600, 1900, 2200, 2500}},
    {"ArmorPanel", "LevelArmor", "Armor", 15, {300, 500, 700, 1000, 1500, 2000, 2500, 3000, 3500, 4000}},
};
const std::string kHome = "Canvas/HomePage/";
const std::string kMoney = "Canvas/Header/Money/MoneyText";
const std::string kGem = "Canvas/Header/Gem/GemText";

struct Upgrades : MenuScene {
    Upgrades() { Named(); }
    std::string Button(const Track& t, const char* which) { return kHome + t.panel + "/" + which; }
    std::string Price(const Track& t, const char* which) { return Button(t, which) + "/Plate/Price"; }
    // Gives a fully transparent black when there is no plate image; Get has by then already failed
    // the test.
    Color Plate(const Track& t, const char* which) {
        auto* image = Get<Image>(Button(t, which) + "/Plate");
        return image ? image->color : Color(0, 0, 0, 0);
    }
};

} // namespace

TEST(Upgrades, AFreshInstallCanBuyTheFirstLevelOfEitherWithMoneyOrGems) {
    Upgrades menu;
    menu.Open();
    const MainMenu& m = *MainMenu::Instance;
    for (const Track& t : kTracks) {
        SCOPED_TRACE(t.panel);
        EXPECT_EQ(menu.TextOf(kHome + t.panel + "/Level"), "LV.1");
        EXPECT_EQ(menu.TextOf(kHome + t.panel + "/Current"), "100");
        EXPECT_EQ(menu.TextOf(menu.Price(t, "MoneyButton")), "$" + std::to_string(t.costs[0]));
        // Whole-number division is exact here because every cost is a multiple of 100: 100 gives 1
        // gem and 300 gives 3.
        EXPECT_EQ(menu.TextOf(menu.Price(t, "GemButton")), std::to_string(t.costs[0] / 100));
        EXPECT_TRUE(menu.Interactable(menu.Button(t, "MoneyButton")));
        EXPECT_TRUE(menu.Interactable(menu.Button(t, "GemButton")));
        EXPECT_EQ(menu.Plate(t, "MoneyButton"), m.moneyUpgradeColor);
        EXPECT_EQ(menu.Plate(t, "GemButton"), m.gemUpgradeColor);
    }
}

TEST(Upgrades, WhatTheBalanceCannotPayIsGreyAndCannotBePressed) {
    Upgrades menu;
    // One short of armor's first level in both currencies (300 money, 3 gems), yet enough for
    // health's (100 money, 1 gem), so a single balance shows both states.
    menu.Balance(299, 2);
    menu.Open();
    const MainMenu& m = *MainMenu::Instance;
    const Track& hp = kTracks[0];
    const Track& armor = kTracks[1];
    for (const char* which : {"MoneyButton", "GemButton"}) {
        EXPECT_FALSE(menu.Interactable(menu.Button(armor, which))) << which;
        EXPECT_EQ(menu.Plate(armor, which), m.unavailableColor) << which;
        EXPECT_TRUE(menu.Interactable(menu.Button(hp, which))) << which;
    }
    // Presses the grey buttons anyway, since the look alone does not prove that a tap does
    // nothing.
    menu.Tap(menu.Button(armor, "MoneyButton"));
    menu.Tap(menu.Button(armor, "GemButton"));
    EXPECT_EQ(menu.store.GetInt("LevelArmor"), 0);
    EXPECT_EQ(menu.TextOf(kMoney), "299");
    EXPECT_EQ(menu.TextOf(kGem), "2");

    // One gem buys health level 1; the gem button then has nothing left to pay with.
    menu.Tap(menu.Button(hp, "GemButton"));
    EXPECT_EQ(menu.store.GetInt("LevelHP"), 1);
    EXPECT_EQ(menu.TextOf(kGem), "1");
    // Level 2 costs 300, so 3 gems against the 1 left. The 299 money, untouched by the gem
    // purchase, is now one short as well.
    EXPECT_EQ(menu.TextOf(menu.Price(hp, "GemButton")), "3");
    EXPECT_FALSE(menu.Interactable(menu.Button(hp, "GemButton")));
    EXPECT_EQ(menu.Plate(hp, "GemButton"), m.unavailableColor);
    EXPECT_EQ(menu.TextOf(menu.Price(hp, "MoneyButton")), "$300");
    EXPECT_FALSE(menu.Interactable(menu.Button(hp, "MoneyButton")));
}

TEST(Upgrades, GemPricesAreTheMoneyPriceOverAHundred) {
    struct Case {
        int track, level; // stored level; the next one is on offer
        std::string gemPrice;
    };
    // Samples the first and last level of each cost range and one in between: armor at stored
    // level 4 offers level 5 for 1500, hence 15 gems.
    const Case cases[] = {{0, 0, "1"}, {1, 4, "15"}, {0, 9, "25"}, {1, 9, "40"}};
    for (const Case& c : cases) {
        const Track& t = kTracks[c.track];
        Upgrades menu;
        menu.store.SetInt(t.level, c.level);
        menu.Open();
        EXPECT_EQ(menu.TextOf(menu.Price(t, "GemButton")), c.gemPrice) << t.panel << " " << c.level;
        // The label names the level on offer, not the stored one, so a stored 9 reads "LV.10" and
        // not yet "LV.MAX".
        EXPECT_EQ(menu.TextOf(kHome + t.panel + "/Level"), "LV." + std::to_string(c.level + 1));
    }
    // Armor level 5 for 15 gems.
    Upgrades menu;
    // No balance is set, so the 25 gems of a fresh install pay for this and leave 10.
    menu.store.SetInt("LevelArmor", 4);
    menu.Open();
    menu.Tap(menu.Button(kTracks[1], "GemButton"));
    EXPECT_EQ(menu.TextOf(kGem), "10");
    EXPECT_EQ(menu.store.GetInt("LevelArmor"), 5);
    // 100 at the start plus 5 levels of 15 each.
    EXPECT_EQ(menu.store.GetInt("Armor"), 175);
    EXPECT_EQ(menu.TextOf(kHome + "ArmorPanel/Current"), "175");
}

// Every press takes exactly the price shown before it, up to the top level.
TEST(Upgrades, EachLevelCostsTheShownPriceUpToTheMaximum) {
    for (const Track& t : kTracks) {
        SCOPED_TRACE(t.panel);
        Upgrades menu;
        // Enough for all ten levels of either track: health adds up to 12100 and armor to 19000.
        // No gems, so money alone pays.
        menu.Balance(20000, 0);
        menu.Open();
        int money = 20000;
        for (int level = 1; level <= 10; ++level) {
            // Read before the tap, because the press replaces it with the price of the next level.
            const std::string shown = menu.TextOf(menu.Price(t, "MoneyButton"));
            // Stops the test on a mismatch, since the text is turned into a number below and a
            // wrong one would spoil every later round.
            ASSERT_EQ(shown, "$" + std::to_string(t.costs[level - 1])) << level;
            menu.Tap(menu.Button(t, "MoneyButton"));
            // Drops the "$" and subtracts what was shown rather than the table's cost, tying the
            // header to the price on the button.
            money -= std::stoi(shown.substr(1));
            EXPECT_EQ(menu.TextOf(kMoney), std::to_string(money)) << level;
            EXPECT_EQ(menu.store.GetInt(t.level), level);
            EXPECT_EQ(menu.store.GetInt(t.current), 100 + t.perLevel * level);
            EXPECT_EQ(menu.TextOf(kHome + t.panel + "/Current"), std::to_string(100 + t.perLevel * level));
        }
        EXPECT_EQ(menu.TextOf(kHome + t.panel + "/Level"), "LV.MAX");
        // Money is left over at this point, 7900 after health and 1000 after armor, so the money
        // button is dead because of the level and not the balance.
        for (const char* which : {"MoneyButton", "GemButton"}) {
            EXPECT_FALSE(menu.Interactable(menu.Button(t, which))) << which;
            EXPECT_FALSE(menu.Active(menu.Price(t, which))) << which;
        }
        // The two buttons mark the top level differently: "Max" on the money one, "Done" on the
        // gem one.
        EXPECT_TRUE(menu.Active(menu.Button(t, "MoneyButton") + "/Plate/Max"));
        EXPECT_FALSE(menu.Active(menu.Button(t, "GemButton") + "/Plate/Max"));
        EXPECT_TRUE(menu.Active(menu.Button(t, "GemButton") + "/Plate/Done"));
        // The top level holds at the next start too.
        menu.Open();
        EXPECT_EQ(menu.TextOf(kHome + t.panel + "/Level"), "LV.MAX");
        EXPECT_FALSE(menu.Interactable(menu.Button(t, "MoneyButton")));
    }
}

TEST(Upgrades, CheckLoadoutReevaluatesTheHealthButtonsOnly) {
    Upgrades menu;
    menu.Open();
    // Emptied behind the menu's back, so a button changes only if something evaluates it again.
    menu.store.SetInt("Money", 0);
    menu.store.SetInt("Gem", 0);
    MainMenu::Instance->CheckLoadout(17);
    EXPECT_FALSE(menu.Interactable(menu.Button(kTracks[0], "MoneyButton")));
    EXPECT_FALSE(menu.Interactable(menu.Button(kTracks[0], "GemButton")));
    // Still pressable with nothing in the store, which shows that the armor buttons were not
    // looked at by this call.
    EXPECT_TRUE(menu.Interactable(menu.Button(kTracks[1], "MoneyButton")));
    EXPECT_EQ(menu.TextOf(kMoney), "5000") << "the header waits for the next refresh";
}

TEST(MainMenuPages, TheCrossPromotionPopupShowsOnTheHomePageOnly) {
    MenuScene menu;
    menu.Named();
    menu.Open();
    // The test supplies its own object as the popup and hands it to the menu before the first tap,
    // as the tabs switch whatever popupAds points to.
    GameObject* popup = menu.engine->CreateGameObject("Popup", &menu.At("Canvas")->transform());
    MainMenu::Instance->popupAds = popup;
    // The order counts, since every tap starts from the state the last one left. Home follows a
    // hidden state twice to show that the popup comes back, and the final two tabs show that it
    // stays hidden without a visit to home between them.
    const std::pair<const char*, bool> tabs[] = {
        {"LoadoutTab", false}, {"HomeTab", true}, {"SkinTab", false}, {"HomeTab", true},
        {"MoreGameTab", false}, {"SettingTab", false},
    };
    for (auto [tab, shown] : tabs) {
        menu.Tap(std::string("Canvas/Tabs/") + tab);
        // Reads the object's own flag, the one the menu switches, rather than its state within the
        // hierarchy.
        EXPECT_EQ(popup->activeSelf(), shown) << tab;
    }
}
