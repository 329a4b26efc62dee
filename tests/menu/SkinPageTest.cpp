// The skin page played the way a player does: its cards, buying and wearing, and the
// preview character that shows a skin only looked at until the page is left.
#include <gtest/gtest.h>

#include "character/SkinPlayer.h"
#include "platform/ads/AdService.h"
#include "platform/ads/HouseAdProvider.h"
#include "menu/ShopScene.h"
#include "menu/SkinPage.h"
#include "platform/core/Time.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bf::test {
namespace {

// Plays the skin page with the clock held at 10:20:00, so that trial times, stored as seconds of
// the day, come out as fixed numbers. Tests seed the store, open the page through its tab and tap
// cards, then compare three things that can differ: the skin stored as worn, the page's selected
// skin and the mesh on the preview character. Looking at a skin changes the last two; buying or
// trying it changes the stored one too.
struct Skins : ::testing::Test, ShopScene {
    // The clock is shared by the whole process, so the destructor hands back an empty function to
    // keep the fixed time out of later tests. 10:20:00 is second 37200 of the day.
    Skins() { Time::SetClock([] { return LocalTime{2026, 12, 24, 10, 20, 0}; }); }
    ~Skins() override { Time::SetClock({}); }
    void OpenPage() {
        Open();
        Tap("Canvas/Tabs/SkinTab");
    }
    // The skin the preview character shows.
    int Shown() {
        // Finds the index by matching the mesh now on the character against the list; -1 means it
        // wears one that is not listed.
        SkinPlayer& skin = *SkinPlayer::Instace;
        for (size_t i = 0; i < skin.listMesh.size(); ++i)
            if (skin.skinnedMesh->mesh == skin.listMesh[i])
                return static_cast<int>(i);
        return -1;
    }
    std::string Money(int id) { return SkinCard(id) + "/Buttons/BuyMoneyButton"; }
    std::string Gem(int id) { return SkinCard(id) + "/Buttons/BuyGemButton"; }
};

TEST_F(Skins, AFreshInstallWearsSkin0AndPricesTheRestOutOfReach) {
    OpenPage();
    for (int id = 0; id < 14; ++id) {
        SCOPED_TRACE(id);
        // Both buttons are dead on all 14 cards, for different reasons: skin 0 is owned already,
        // the others cost more than the starting balance. The plates tell the two apart.
        const bool owned = id == 0;
        EXPECT_FALSE(Interactable(Money(id))) << "5000 money";
        EXPECT_FALSE(Interactable(Gem(id))) << "25 gems";
        EXPECT_TRUE(Active(Money(id))) << "the buttons stay on the card";
        EXPECT_EQ(Active(Money(id) + "/Plate/Price"), !owned);
        EXPECT_EQ(Active(Money(id) + "/Plate/Max"), owned);
        EXPECT_EQ(Active(Gem(id) + "/Plate/Done"), owned);
        // An owned card says "Max" on its money button and "Done" on its gem button, so the gem
        // button's "Max" stays hidden in both states.
        EXPECT_FALSE(Active(Gem(id) + "/Plate/Max"));
        EXPECT_EQ(Active(SkinCard(id) + "/Selected"), owned);
        if (!owned) {
            EXPECT_EQ(TextOf(Money(id) + "/Plate/Price"), "$7500");
            EXPECT_EQ(TextOf(Gem(id) + "/Plate/Price"), "75");
        }
    }
    EXPECT_EQ(Shown(), 0);
}

TEST_F(Skins, ExactlyTheMoneyBuysASkinAndWearsIt) {
    // Exactly the price, to pin the boundary: a balance equal to the price is enough, and 0 is
    // left.
    Balance(7500, 0);
    OpenPage();
    EXPECT_TRUE(Interactable(Money(4)));
    EXPECT_FALSE(Interactable(Gem(4)));
    TapCard(SkinCard(4), "Buttons/BuyMoneyButton");
    EXPECT_EQ(store.GetInt("Money"), 0);
    EXPECT_TRUE(Owned("SkinIsOwned4"));
    EXPECT_EQ(store.GetInt("SkinPlayer"), 4);
    EXPECT_EQ(Shown(), 4);
    EXPECT_TRUE(Active(SkinCard(4) + "/Selected"));
    EXPECT_FALSE(Interactable(Money(4)));
    EXPECT_TRUE(Active(Money(4) + "/Plate/Max")) << "owned markers, buttons kept";
    EXPECT_FALSE(Active(Money(4) + "/Plate/Price"));
    // Buying on one card has to refresh the others, as card 5 was affordable a moment ago.
    EXPECT_FALSE(Interactable(Money(5))) << "nothing left for another";
    EXPECT_EQ(TextOf("Canvas/Header/Money/MoneyText"), "0");
    // Worn after leaving the page as well.
    Tap("Canvas/Tabs/HomeTab");
    EXPECT_EQ(Shown(), 4);
}

TEST_F(Skins, ASkinOnlyLookedAtLeavesWithThePage) {
    OpenPage();
    // Taps the card itself, not a button on it, so the skin is previewed without being worn.
    TapCard(SkinCard(11));
    EXPECT_EQ(Shown(), 11);
    EXPECT_EQ(Get<SkinPage>("Canvas/SkinPage")->idSkin, 11);
    EXPECT_EQ(store.GetInt("SkinPlayer"), 0);
    // Leaving by any tab other than the skin tab should do; this one shows it with the loadout,
    // and the selection falls back to the worn skin.
    Tap("Canvas/Tabs/LoadoutTab");
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(Get<SkinPage>("Canvas/SkinPage")->idSkin, 0);
    Tap("Canvas/Tabs/SkinTab");
    EXPECT_TRUE(Active(SkinCard(0) + "/Selected"));
    EXPECT_FALSE(Active(SkinCard(11) + "/Selected"));
}

TEST_F(Skins, ATrialWearsTheSkinUntilItsClockRunsOut) {
    // Started at 37170, so the trial ends at 37290, which is 10:21:30.
    store.SetInt("TimeIDTry6", 10 * 3600 + 20 * 60 - 30); // 30 s into its two minutes
    store.SetInt("TimeIDTry7", 10 * 3600 + 20 * 60 - 125); // over, not yet written -1
    OpenPage();
    // The expired trial is tapped first, while skin 0 is still worn, so that a wrong acceptance
    // would show in the store.
    TapCard(SkinCard(7));
    EXPECT_EQ(store.GetInt("SkinPlayer"), 0);
    TapCard(SkinCard(6));
    EXPECT_EQ(store.GetInt("SkinPlayer"), 6);
    Tap("Canvas/Tabs/HomeTab");
    EXPECT_EQ(Shown(), 6);
    // The watchdog takes it back in two steps once the clock has run out, and the preview
    // follows.
    Time::SetClock([] { return LocalTime{2026, 12, 24, 10, 22, 0}; });
    // Stepping the engine does not move the fixed clock, which now reads 150 seconds after the
    // start; the steps only give the watchdog time to act.
    engine->StepSeconds(2.5f);
    EXPECT_EQ(store.GetInt("SkinPlayer"), 0);
    EXPECT_EQ(Shown(), 0);
}

TEST_F(Skins, AVideoWatchedOnATryButtonWearsTheSkin) {
    HouseAdProvider& house = *engine->Get<AdService>()->house();
    house.SetLoadDelay(0.2f);
    OpenPage();
    // Longer than the 0.2 second load delay, so a video is ready when the button is tapped.
    engine->StepSeconds(0.5f);
    TapCard(SkinCard(2), "Buttons/TryButton");
    // The video must finish before it is closed, with frames in between to deliver the first
    // event.
    house.FinishNow();
    engine->StepFrames(2);
    house.CloseNow();
    engine->StepSeconds(1.2f);
    EXPECT_EQ(store.GetInt("SkinPlayer"), 2);
    // The trial's start is stored as the second of the day, 37200 here.
    EXPECT_EQ(store.GetInt("TimeIDTry2"), 10 * 3600 + 20 * 60);
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(Get<SkinPage>("Canvas/SkinPage")->idSkin, 2);
    EXPECT_TRUE(Active(SkinCard(2) + "/Selected"));
}

TEST_F(Skins, AStoredSkinOutOfRangeReadsAsSkin0) {
    // Far above the 14 cards, so both the preview and the selection must fall back without an
    // index running past the list.
    store.SetInt("SkinPlayer", 40);
    OpenPage();
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(Active(SkinCard(0) + "/Selected"));
}

} // namespace
} // namespace bf::test
