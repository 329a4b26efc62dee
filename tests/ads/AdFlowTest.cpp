// The game's ads over the real scenes with the house provider under control and a fixed
// wall clock: offers, rewards, trials and their watchdog, interstitial spacing, the
// app-open ad and the popup rotation.
#include <nlohmann/json.hpp>

#include "ads/AdManager.h"
#include "ads/CheckButtonAd.h"
#include "ads/PopupAds.h"
#include "driver/Driver.h"
#include "menu/MainMenu.h"
#include "menu/MenuScene.h"
#include "platform/ads/AdService.h"
#include "platform/ads/HouseAdProvider.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ObjectPath.h"
#include "profile/Prefs.h"

namespace bf::test {
namespace {

constexpr const char* kOffer = "Canvas/HomePage/MoneyOfferButton";

// MenuScene is a base, so its engine exists before the members below take references into it.
struct AdFlow : ::testing::Test, MenuScene {
    AdService& ads = *engine->Get<AdService>();
    HouseAdProvider& house = *ads.house();
    LocalTime clock{2026, 12, 24, 10, 20, 0};

    AdFlow() {
        // The lambda reads the member at each call, so At() moves the game's wall clock at once.
        // Stepping frames does not move it: it stays at 10:20:00 until a test changes it.
        Time::SetClock([this] { return clock; });
        // The half seconds stepped after Open() in these tests leave room for this delay.
        house.SetLoadDelay(0.2f);
        house.SetFillRate(AdFormat::AppOpen, 1); // the menu tests turn it off
        Named();
    }
    // The clock function outlives the fixture and holds its `this`, so it has to be removed here.
    ~AdFlow() override { Time::SetClock({}); }

    void At(int h, int m, int s) { clock.hour = h, clock.minute = m, clock.second = s; }
    bool FullScreenUp() { return ads.fullScreenShowing(); }
    // The video on screen runs to its end and the player closes it.
    void WatchToEnd() {
        // A failed ASSERT in a helper leaves the helper but not the test, so the calling test runs
        // on to its own checks.
        ASSERT_TRUE(FullScreenUp());
        // Finishing must come before closing: a video closed without it earns no reward, as
        // AVideoClosedEarlyGrantsNothing checks.
        house.FinishNow();
        engine->StepFrames(2);
        house.CloseNow();
        engine->StepFrames(2);
    }
    AdManager& manager() { return *AdManager::Instance; }
    // A try button as a loadout or skin card carries it: status image at child 0, its text at 0/0.
    CheckButtonAd* TryButton(CheckButtonAd::Type type, int id) {
        GameObject* go = engine->CreateGameObject("TryButton");
        go->AddComponent<Button>();
        GameObject* status = engine->CreateGameObject("Status");
        status->transform().SetParent(&go->transform());
        status->AddComponent<Image>();
        GameObject* label = engine->CreateGameObject("Text");
        label->transform().SetParent(&status->transform());
        label->AddComponent<Text>();
        auto* check = go->AddComponent<CheckButtonAd>();
        // Type and id are set before the one frame stepped below, so that frame already sees the
        // right item.
        check->type = type;
        check->id = id;
        engine->StepFrames(1);
        return check;
    }
};

TEST_F(AdFlow, WithNoVideoTheOffersAreOffAndAPressDoesNothing) {
    // Set before Open() so that the menu's first request already finds no video.
    house.SetFillRate(AdFormat::Rewarded, 0);
    Open();
    engine->StepSeconds(0.5f);
    auto* check = Get<CheckButtonAd>(kOffer);
    EXPECT_FALSE(Interactable(kOffer));
    EXPECT_EQ(check->statusRewardAd->color, check->redColor);
    CheckButtonAd* trial = TryButton(CheckButtonAd::Type::Weapon, 5);
    engine->StepSeconds(0.3f);
    EXPECT_FALSE(trial->button->interactable());
    const int money = Prefs::Get(key::Money);
    Tap(kOffer);
    manager().ShowRewardAdNormal(); // even called directly
    engine->StepSeconds(2);
    EXPECT_FALSE(FullScreenUp());
    EXPECT_EQ(Prefs::Get(key::Money), money);
}

TEST_F(AdFlow, TheMoneyOfferPays800AfterOneSecondAndAsksForTheNextVideo) {
    Open();
    engine->StepSeconds(0.5f);
    auto* check = Get<CheckButtonAd>(kOffer);
    ASSERT_TRUE(Interactable(kOffer));
    EXPECT_EQ(check->statusRewardAd->color, check->greenColor);
    const int money = Prefs::Get(key::Money);
    Tap(kOffer);
    engine->StepFrames(1);
    EXPECT_TRUE(manager().isPaused) << "a video on screen pauses";
    WatchToEnd();
    // WatchToEnd steps four frames in all, far less than the second the reward takes.
    EXPECT_EQ(Prefs::Get(key::Money), money) << "the reward waits a second";
    engine->StepSeconds(1.1f);
    EXPECT_EQ(Prefs::Get(key::Money), money + 800);
    EXPECT_EQ(TextOf("Canvas/Header/Money"), std::to_string(money + 800));
    engine->StepSeconds(0.5f);
    EXPECT_TRUE(Prefs::Get(key::RequestRewardAds)) << "a new video was requested";
}

TEST_F(AdFlow, AVideoClosedEarlyGrantsNothing) {
    Open();
    engine->StepSeconds(0.5f);
    const int money = Prefs::Get(key::Money);
    Tap(kOffer);
    ASSERT_TRUE(FullScreenUp());
    house.CloseNow();
    // Longer than the one second wait of a real reward, so a grant that was merely late would show
    // up here.
    engine->StepSeconds(2);
    EXPECT_EQ(Prefs::Get(key::Money), money);
    EXPECT_EQ(Prefs::Get(key::VideoAdRewarded), 0);
    EXPECT_FALSE(manager().isPaused);
    EXPECT_FALSE(Prefs::Get(key::RequestRewardAds)) << "closing requests no new video";
}

TEST_F(AdFlow, RewardsAfterTheirSceneIsGonePayTheStorePart) {
    Open();
    engine->StepSeconds(0.5f);
    Prefs::Set(key::MoneyResult, 150);
    Prefs::Set(key::VideoAdRewarded, 1); // a result panel's offer, no panel here
    const int money = Prefs::Get(key::Money);
    ASSERT_TRUE(manager().ShowRewardedVideo());
    WatchToEnd();
    engine->StepSeconds(1.1f);
    // This offer adds twice the stored result: 2 x 150 = 300.
    EXPECT_EQ(Prefs::Get(key::Money), money + 300);
    engine->StepSeconds(0.5f);
    EXPECT_FALSE(Prefs::Get(key::RequestRewardAds)) << "the triple money asks for no new video";

    // A trial earned while the menu unloads.
    manager().RequestRewardAdNormal();
    // The reward just paid asked for no new video, so the test requested one itself and now gives
    // it time to load.
    engine->StepSeconds(0.5f);
    CheckButtonAd* skin = TryButton(CheckButtonAd::Type::Skin, 4);
    skin->ButtonTry(4);
    WatchToEnd();
    // The scene changes after the video is closed but before the reward's second has passed, so
    // the grant has to happen without the menu.
    engine->LoadScene("OfflineGameplay");
    engine->StepSeconds(1.5f);
    EXPECT_EQ(Prefs::Get(key::SkinPlayer), 4);
    // A trial is stamped with the second of the day: 10:20:00 is 37200.
    EXPECT_EQ(Prefs::Get(key::TimeIDTry[4]), 10 * 3600 + 20 * 60);
}

TEST_F(AdFlow, TheBannerIsGoneInAMatchAndBackAtTheNextMenu) {
    auto bannerUp = [&] {
        // A banner object that does not exist counts as not up, the same as an inactive one.
        ObjectPath::Result found = ObjectPath::Find(*engine, "AdOverlay/Banner");
        return found && found.object->activeInHierarchy();
    };
    Open();
    engine->StepSeconds(0.5f);
    ASSERT_TRUE(bannerUp()) << "the menu shows a banner across the top";
    Tap("Canvas/HomePage/LevelButton");
    Tap("Canvas/HomePage/PlayButton");
    engine->StepSeconds(1.5f);
    ASSERT_EQ(engine->activeScene()->name(), "OfflineGameplay");
    EXPECT_FALSE(bannerUp());
    engine->StepSeconds(2);
    EXPECT_FALSE(bannerUp()) << "the match's hidden banner is never loaded";
    Tap("Canvas/SettingButton");
    Tap("Canvas/PanelSetting/ExitButton");
    engine->StepFrames(1);
    ASSERT_EQ(engine->activeScene()->name(), "MainMenu");
    engine->StepSeconds(0.5f);
    EXPECT_TRUE(bannerUp()) << "the next menu asks for a new one";
}

TEST_F(AdFlow, TwoInterstitialsInOneMinuteShowOnce) {
    Open();
    engine->StepSeconds(0.5f);
    ASSERT_TRUE(Prefs::Get(key::RequestAds));
    // The clock still reads 10:20:00, the time at which the fixture started.
    manager().ShowInterstitialAd();
    EXPECT_FALSE(FullScreenUp()) << "the first within the start minute shows nothing";
    At(10, 21, 0);
    engine->StepFrames(1);
    manager().ShowInterstitialAd();
    engine->StepFrames(1);
    EXPECT_TRUE(FullScreenUp());
    house.FinishNow();
    house.CloseNow();
    engine->StepFrames(2);
    // A new ad is loaded first, so that the refusal below is due to the spacing and not to a lack
    // of ads.
    manager().RequestInterstitialAd();
    engine->StepSeconds(0.5f);
    At(10, 21, 40);
    engine->StepFrames(1);
    manager().ShowInterstitialAd();
    engine->StepFrames(1);
    EXPECT_FALSE(FullScreenUp()) << "same minute as the last";
    // A full 60 s after the ad shown at 10:21:00, where 10:21:40 was 40 s. The test requests
    // nothing in between, so the ad refused then is still there to be shown.
    At(10, 22, 0);
    engine->StepFrames(1);
    manager().ShowInterstitialAd();
    engine->StepFrames(1);
    EXPECT_TRUE(FullScreenUp());
}

TEST_F(AdFlow, TryButtonTexts) {
    Open();
    engine->StepSeconds(0.5f);
    struct Case {
        const char* what;
        bool owned, mustBuy;
        int startedAgo; // -1: no trial
        const char* text;
        bool interactable;
    } cases[] = {
        {"owned", true, false, -1, "OWNED", false},
        {"must buy", false, true, -1, "TRY", false},
        {"available", false, false, -1, "TRY", true},
        {"running", false, false, 55, "1:05", false},
        {"expired", false, false, 130, "TRY", true},
    };
    // Must equal the fixture's 10:20:00, or the remaining times in the table no longer fit.
    const int now = 10 * 3600 + 20 * 60;
    for (const Case& c : cases) {
        const int id = 12;
        // All cases reuse id 12, so each one writes all three values and inherits nothing from the
        // case before.
        Prefs::Set(key::WeaponIsOwned[id], c.owned);
        Prefs::Set(key::WeaponIsMustBuy[id], c.mustBuy);
        Prefs::Set(key::TimeIDTry[id], c.startedAgo < 0 ? -1 : now - c.startedAgo);
        CheckButtonAd* b = TryButton(CheckButtonAd::Type::Weapon, id);
        // Checked once after the first frame and again after a refresh, so neither the initial
        // text nor the updated one can be wrong unnoticed.
        EXPECT_EQ(b->statusText(), c.text) << c.what;
        engine->StepSeconds(0.25f); // the 0.2 s refresh, at a coarse frame time
        EXPECT_EQ(b->statusText(), c.text) << c.what;
        EXPECT_EQ(b->button->interactable(), c.interactable) << c.what;
        engine->Destroy(&b->gameObject());
    }
}

TEST_F(AdFlow, ATriedSkinOpensTheSameWeaponAndTheWatchdogTakesBothBack) {
    Open();
    engine->StepSeconds(0.5f);
    Prefs::Set(key::WeaponIsMustBuy[3], false); // sold for money in this profile, so it can be tried
    At(23, 59, 10); // the trial runs over midnight
    CheckButtonAd* skin = TryButton(CheckButtonAd::Type::Skin, 3);
    // Skin 3 and weapon 3 share the entry TimeIDTry[3], which is why this button counts down
    // although the skin was the one tried.
    CheckButtonAd* weapon = TryButton(CheckButtonAd::Type::Weapon, 3);
    skin->ButtonTry(3);
    WatchToEnd();
    engine->StepSeconds(1.1f);
    EXPECT_EQ(Prefs::Get(key::SkinPlayer), 3);
    Prefs::Set(key::MainWeapon, 3); // equipped on the loadout page during the same trial
    engine->StepSeconds(0.3f);
    EXPECT_EQ(Prefs::Get(key::TimeIDTry[3]), 23 * 3600 + 59 * 60 + 10);
    EXPECT_EQ(weapon->statusText(), "2:00");
    // The wall clock stands still, so the trial has its full two minutes left and the equipped
    // weapon must stay.
    engine->StepSeconds(2);
    EXPECT_EQ(Prefs::Get(key::MainWeapon), 3);

    // The start was second 86350 of the day and now is second 10. The difference is negative, and
    // the watchdog is expected to end the trial on that.
    At(0, 0, 10); // 60 s later, but the clocks are compared without wrap
    // Steps frame by frame to stop right after the clock entry is cleared; one long step could run
    // past the moment when the items are still equipped. The limit of 80 frames keeps a failure
    // from looping forever.
    for (int frame = 0; frame < 80 && Prefs::Get(key::TimeIDTry[3]) != -1; ++frame)
        engine->StepFrames(1);
    EXPECT_EQ(Prefs::Get(key::TimeIDTry[3]), -1) << "first step: the clock";
    EXPECT_EQ(Prefs::Get(key::MainWeapon), 3);
    EXPECT_EQ(Prefs::Get(key::SkinPlayer), 3);
    engine->StepSeconds(1.1f);
    EXPECT_EQ(Prefs::Get(key::MainWeapon), 0) << "second step: the item";
    EXPECT_EQ(Prefs::Get(key::SkinPlayer), 0);
}

TEST_F(AdFlow, TheAppOpenAdShowsAtTheFirstMenuArrivalOnly) {
    engine->LoadScene("Logo");
    // Gives the app-open ad time to load before the menu is reached.
    engine->StepSeconds(0.5f);
    StartMenu();
    engine->StepFrames(1);
    EXPECT_TRUE(FullScreenUp());
    EXPECT_TRUE(manager().isShowingAd);
    house.FinishNow();
    house.CloseNow();
    engine->StepFrames(2);
    EXPECT_FALSE(manager().isShowingAd);
    // A second arrival, followed by a full second in which an ad could load, must show nothing.
    StartMenu();
    engine->StepSeconds(1);
    EXPECT_FALSE(FullScreenUp());
    EXPECT_EQ(engine->FindObjectsOfType<AdManager>().size(), 1u) << "later copies destroy themselves";
}

TEST_F(AdFlow, TheDriverReadsTheControllerAndTheOfferButtons) {
    Open();
    engine->StepSeconds(0.5f);
    Tap(kOffer);
    engine->StepFrames(1);
    Driver driver(*engine);
    // Sends an "objects" command as JSON text and returns the fields of the first object listed,
    // or a null value for an empty list.
    auto first = [&](const char* type) {
        auto answer = nlohmann::json::parse(driver.Handle(nlohmann::json{{"cmd", "objects"}, {"type", type}}.dump()));
        EXPECT_TRUE(answer["ok"].get<bool>()) << type;
        return answer["objects"].empty() ? nlohmann::json() : answer["objects"][0]["fields"];
    };
    const auto controller = first("AdManager");
    // The offer's video is still on screen. It sets isPaused but not isShowingAd, which the
    // app-open test sees set.
    EXPECT_EQ(controller["isPaused"], true);
    EXPECT_EQ(controller["isShowingAd"], false);
    const auto offer = first("CheckButtonAd");
    EXPECT_EQ(offer["type"], 0);
    EXPECT_EQ(offer["id"], 0);
    EXPECT_EQ(offer["statusText"], "");
    EXPECT_EQ(first("PopupAds")["shown"], 39) << "a fresh install shows the last cover";
}

TEST_F(AdFlow, ReadyFlagsOfAnEarlierRunAreCleared) {
    Prefs::Set(key::RequestAds, true);
    Prefs::Set(key::RequestRewardAds, true);
    // With nothing to load, no request can raise the flags again, so false after Open() means they
    // were cleared.
    house.SetFillRate(AdFormat::Rewarded, 0);
    house.SetFillRate(AdFormat::Interstitial, 0);
    Open();
    EXPECT_FALSE(Prefs::Get(key::RequestAds));
    EXPECT_FALSE(Prefs::Get(key::RequestRewardAds));
}

TEST_F(AdFlow, ThePopupRotation) {
    Open();
    GameObject* go = engine->CreateGameObject("Popup");
    struct Case {
        int stored; // -2: fresh install
        int shown, next;
    } cases[] = {{-2, 39, 0}, {0, 0, 1}, {17, 17, 19}, {39, 39, 0}, {99, 0, 1}, {-5, 0, 1}};
    // Forty covers, 0..39. The shown index is followed by the next, except that 17 skips to 19 and
    // 39 wraps to 0; a stored value outside the range shows 0.
    for (const Case& c : cases) {
        // The fresh case has to run first and clears the flag just once. The later cases expect
        // their stored index to be used, so they rely on the first popup having set the flag.
        if (c.stored == -2)
            Prefs::Set(key::FirstIDGamePopupAds, false);
        else
            Prefs::Set(key::IDGamePopupAds, c.stored);
        auto* popup = go->AddComponent<PopupAds>();
        // Both lists are filled before the frame in which the popup picks its cover.
        popup->listCover.assign(40, Color::White());
        popup->listNameGame.assign(40, "GAME");
        engine->StepFrames(1);
        EXPECT_EQ(popup->shown(), c.shown) << c.stored;
        EXPECT_EQ(Prefs::Get(key::IDGamePopupAds), c.next) << c.stored;
        engine->Destroy(popup);
        engine->StepFrames(1);
    }
}

} // namespace
} // namespace bf::test
