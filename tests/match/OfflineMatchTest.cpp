#include "MatchScene.h"
#include "platform/ads/AdService.h"
#include "platform/ads/HouseAdProvider.h"

#include "platform/core/Time.h"
#include "platform/input/Cursor.h"

namespace bf::test {
namespace {

constexpr const char* kLevelPanel = "Canvas/EndGameLevelMode";
constexpr const char* kSurvivalPanel = "Canvas/EndGameSurvivalMode";

// The time is cut down to whole seconds: 89 s reads as 1 × 60 + 29, and the few frames run while
// opening and clearing the scene must not push it to 01:30.
TEST(OfflineMatch, TheClockShowsWholeMinutesAndSecondsPlayed) {
    MatchScene game;
    G& match = game.Open("OfflineGameplay");
    game.ClearOfflineMission(); // nobody to end the match early
    EXPECT_EQ(match.statusGame, G::StatusGame::Playing);
    EXPECT_FALSE(game.Active("Canvas/StatusNetwork")) << "no search line offline";
    EXPECT_FALSE(game.Active("Canvas/TimeSearchingForPlayer"));
    game.engine->StepSeconds(89, 0.25f);
    EXPECT_EQ(game.TextOf("Canvas/Clock/TimeGameplayText"), "01:29");
    game.engine->StepSeconds(1, 0.25f);
    EXPECT_EQ(game.TextOf("Canvas/Clock/TimeGameplayText"), "01:30");
}

TEST(OfflineMatch, TheSettingsPanelStopsTimeAndHidesTheMapUntilClosed) {
    MatchScene game;
    G& match = game.Open("OfflineGameplay");
    auto* setup = StandInRoomSetup::ReplaceIn(*game.engine);
    setup->idMap = 1;
    GameObject* map0 = game.engine->CreateGameObject("Map0");
    GameObject* map1 = game.engine->CreateGameObject("Map1");
    match.listMap = {map0, map1};
    game.engine->StepSeconds(1);

    game.Tap("Canvas/SettingButton");
    EXPECT_TRUE(game.Active("Canvas/PanelSetting"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(map1->activeSelf());
    EXPECT_TRUE(map0->activeSelf()) << "only the active map root";
    const float played = match.timePlayingGameOffline;
    game.engine->StepSeconds(2);
    EXPECT_EQ(match.timePlayingGameOffline, played) << "the clock stops with time";

    // Set by hand so that the check after closing proves the close button clears the flag, rather
    // than finding it false all along.
    match.isDisableAll = true;
    game.Tap("Canvas/PanelSetting/CloseButton");
    EXPECT_FALSE(game.Active("Canvas/PanelSetting"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(map1->activeSelf());
    EXPECT_FALSE(match.isDisableAll);
    game.engine->StepSeconds(1);
    // The margin of 0.1 s allows for how one second divides into frames; the point is that the
    // clock runs again from where it stopped.
    EXPECT_GT(match.timePlayingGameOffline, played + 0.9f);
}

TEST(OfflineMatch, OnlineTheSettingsPanelNeverPauses) {
    MatchScene game;
    game.Open("Deathmatch");
    game.Tap("Canvas/SettingButton");
    EXPECT_TRUE(game.Active("Canvas/PanelSetting"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(OfflineMatch, JTogglesThePointerLockAndSkipsThatFrame) {
    MatchScene game;
    G& match = game.Open("OfflineGameplay");
    game.engine->StepFrames(3);
    const float played = match.timePlayingGameOffline;
    // PressKey runs exactly one frame between key down and key up, so the exact comparison below
    // covers that single frame, in which nothing may be added to the clock.
    game.PressKey(KeyCode::J);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_EQ(match.timePlayingGameOffline, played) << "the rest of that frame is skipped";
    // This frame runs with the key already up, so the clock moves again and the next press counts
    // as a new one.
    game.engine->StepFrames(1);
    EXPECT_GT(match.timePlayingGameOffline, played);
    game.PressKey(KeyCode::J);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
}

TEST(OfflineMatch, ExitFromThePausedPanelLoadsTheMenuWithTimeRunning) {
    MatchScene game;
    // Added before the scene opens so that the very first requests are recorded; the object
    // survives scene loads, so the same list goes on into the menu.
    auto* ads = game.AddAds();
    game.Open("OfflineGameplay");
    game.engine->StepFrames(1);
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"DestroyBanner", "RequestInterstitial", "RequestRewardedVideo"}));
    game.Tap("Canvas/SettingButton");
    game.Tap("Canvas/PanelSetting/ExitButton");
    game.engine->StepFrames(1);
    EXPECT_EQ(game.engine->activeScene()->name(), "MainMenu");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The exit's interstitial, then the menu's first frame.
    const std::vector<std::string> tail(ads->calls.end() - 5, ads->calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"ShowInterstitial", "RequestBannerAd", "RequestInterstitial",
                                              "RequestRewardedVideo", "ShowAppOpenAd"}));
}

TEST(OfflineMatch, TheEndIsHandledOnceWithTheModesPanel) {
    MatchScene game;
    game.store.SetString("OfflineMode", "Level");
    game.store.SetInt("Money", 100);
    G& match = game.Open("OfflineGameplay");
    EXPECT_FALSE(game.At(kLevelPanel)->activeSelf()) << "result panels are built inactive";
    EXPECT_EQ(EndGamePanel::Instance.Get(), nullptr) << "no panel registers before it is shown";
    // Leaves the settings panel open, and time stopped, when the match ends: the end must be
    // handled even so and must close the panel.
    game.Tap("Canvas/SettingButton");
    // The winnings are added to the stored balance, 100 + 35 = 135, while MoneyResult holds this
    // match's 35 alone.
    match.money = 35;
    match.isOfflineWin = true;
    game.End();
    EXPECT_TRUE(match.isEndGame);
    EXPECT_EQ(game.store.GetInt("CountRateGame"), 1);
    EXPECT_FALSE(game.Active("Canvas/PanelSetting"));
    EXPECT_TRUE(game.Active(kLevelPanel));
    EXPECT_FALSE(game.Active(kSurvivalPanel));
    // Both result panels exist in the scene, so this confirms that the one registered is the one
    // for the stored mode.
    EXPECT_EQ(&EndGamePanel::Instance->gameObject(), game.At(kLevelPanel));
    EXPECT_EQ(game.store.GetInt("Money"), 135);
    EXPECT_EQ(game.store.GetInt("MoneyResult"), 35);

    game.engine->StepSeconds(1);
    EXPECT_EQ(game.store.GetInt("CountRateGame"), 1) << "a second end frame does nothing";
    EXPECT_EQ(game.store.GetInt("Money"), 135);
    EXPECT_EQ(game.store.GetInt("Level"), 1);
}

TEST(OfflineMatch, ResultPanelsPayMoneyAndLevel) {
    // One row per mode and outcome. The level is the value expected in the store after starting
    // from 3: only a win in Level mode raises it, to 4. The survival panel leaves its status text
    // empty whether won or lost.
    struct Case {
        const char* offlineMode;
        bool win;
        G::TypeOffline type;
        const char* panel;
        const char* status;
        int level;
    };
    const Case cases[] = {
        {"Level", true, G::TypeOffline::KillAll, kLevelPanel, "WIN!", 4},
        {"Level", false, G::TypeOffline::Rescue, kLevelPanel, "LOSE!", 3},
        {"Survival", true, G::TypeOffline::Survival, kSurvivalPanel, "", 3},
        {"Survival", false, G::TypeOffline::Survival, kSurvivalPanel, "", 3},
    };
    for (const Case& c : cases) {
        // A new game for each row gives it an empty profile, so money and level do not add up from
        // row to row.
        MatchScene game;
        game.store.SetString("OfflineMode", c.offlineMode);
        game.store.SetInt("Level", 3);
        game.store.SetInt("Elo", 500);
        G& match = game.Open("OfflineGameplay");
        match.typeOffline = c.type;
        match.isOfflineWin = c.win;
        match.money = 40;
        game.End();
        const std::string panel = c.panel;
        EXPECT_TRUE(game.Active(panel)) << c.offlineMode;
        EXPECT_EQ(game.TextOf(panel + "/StatusEndGameText"), c.status) << c.offlineMode << c.win;
        EXPECT_EQ(game.TextOf(panel + "/MoneyText"), "MONEY: +40$");
        // The button shows the tripled total, 3 × 40 = 120, not the extra payment, which would be
        // 80 on top of the 40 already paid.
        EXPECT_EQ(game.TextOf(panel + "/TripleMoneyButton/ExtraMoneyText"), "+120$");
        EXPECT_EQ(game.store.GetInt("Level"), c.level) << c.offlineMode << c.win;
        EXPECT_EQ(game.store.GetInt("Elo"), 500) << "offline leaves the rating alone";
        EXPECT_EQ(game.store.GetInt("Money"), 40);
    }
}

TEST(OfflineMatch, TheSurvivalPanelShowsTimeAndKillsWithThreeDigits) {
    MatchScene game;
    game.store.SetString("OfflineMode", "Survival");
    G& match = game.Open("OfflineGameplay");
    match.typeOffline = G::TypeOffline::Survival;
    // Three digits are a minimum width: 7 is padded to 007, while 1234 is shown whole. The time is
    // cut, not rounded, so 125.9 s gives 02:05.
    match.zombieKilled = 7;
    match.bossKilled = 1234;
    match.timePlayingGameOffline = 125.9f;
    match.statusGame = G::StatusGame::End; // the clock stops with the match
    game.engine->StepFrames(2);
    const std::string panel = kSurvivalPanel;
    EXPECT_EQ(game.TextOf(panel + "/TimeText"), "02:05");
    EXPECT_EQ(game.TextOf(panel + "/ZombieText"), "007");
    EXPECT_EQ(game.TextOf(panel + "/BossText"), "1234");
}

// The triple-money button: one reward per panel, the button off from the tap on.
struct TripleMoney : ::testing::Test {
    MatchScene game;
    // Stays null unless Finish is called with true, so RewardedShown may only be used after that.
    StandInAds* ads = nullptr;
    const std::string button = "Canvas/EndGameLevelMode/TripleMoneyButton";

    void Finish(bool withAds) {
        game.store.SetString("OfflineMode", "Level");
        if (withAds) {
            ads = game.AddAds();
            game.store.SetString("RequestRewardAds", "OK"); // the stand-in's video is ready
        }
        G& match = game.Open("OfflineGameplay");
        match.money = 20;
        game.End();
        ASSERT_EQ(game.store.GetInt("Money"), 20);
    }
    int RewardedShown() const { return static_cast<int>(std::count(ads->calls.begin(), ads->calls.end(), "ShowRewardedVideo")); }
};

TEST_F(TripleMoney, PaysTwiceMoreOnceAndTheButtonStaysOff) {
    Finish(true);
    game.Tap(button);
    EXPECT_EQ(game.store.GetInt("VideoAdRewarded"), 1);
    EXPECT_EQ(RewardedShown(), 1);
    EXPECT_FALSE(game.Interactable(button)) << "off from the tap, before the reward arrives";
    // Calls the handler directly because the button is already off and a tap would not show
    // whether the handler itself refuses a repeat.
    game.match().OnClickWatchAdToWatchAdsX3Money(); // a second tap while the ad is on its way
    EXPECT_EQ(RewardedShown(), 1);

    EndGamePanel::Instance->WatchAdsX3Money();
    EXPECT_EQ(game.store.GetInt("Money"), 60);
    EXPECT_EQ(game.TextOf("Canvas/EndGameLevelMode/MoneyText"), "MONEY: +60$");
    EndGamePanel::Instance->WatchAdsX3Money(); // a second reward
    // A failure reported after the reward must not switch the button on again, or the same panel
    // could pay twice.
    EndGamePanel::Instance->OnRewardedAdFailed();
    EXPECT_EQ(game.store.GetInt("Money"), 60);
    EXPECT_FALSE(game.Interactable(button));
}

TEST_F(TripleMoney, AnAdThatFailsGivesTheButtonBack) {
    Finish(true);
    // Makes the show call itself return false, so the button has to come back within the tap. The
    // later part covers the other case, where the video starts and fails afterwards.
    ads->canShowRewarded = false;
    game.Tap(button);
    EXPECT_TRUE(game.Interactable(button));
    ads->canShowRewarded = true;
    game.Tap(button);
    EXPECT_FALSE(game.Interactable(button));
    EndGamePanel::Instance->OnRewardedAdFailed(); // the video closed without a reward
    EXPECT_TRUE(game.Interactable(button));
    EXPECT_EQ(game.store.GetInt("Money"), 20);
}

TEST_F(TripleMoney, TheRealAdsPayTwiceMoreOnceAfterTheVideo) {
    HouseAdProvider& house = *game.engine->Get<AdService>()->house();
    Finish(false);
    // Waits past the provider's load delay, since the button is only usable once a rewarded video
    // has loaded.
    game.engine->StepSeconds(house.settings().loadDelay + 0.5f);
    ASSERT_TRUE(game.Interactable(button)) << "a video is ready";
    game.Tap(button);
    // The video is first finished and then closed, with frames between, and the payment is checked
    // only after another 1.1 s have passed.
    house.FinishNow();
    game.engine->StepFrames(2);
    house.CloseNow();
    game.engine->StepSeconds(1.1f);
    EXPECT_EQ(game.store.GetInt("Money"), 60);
    EXPECT_FALSE(game.Interactable(button));
    game.match().OnClickWatchAdToWatchAdsX3Money();
    game.engine->StepSeconds(2);
    EXPECT_EQ(game.store.GetInt("Money"), 60);
}

TEST_F(TripleMoney, WithoutAReadyVideoTheButtonIsOff) {
    // Has to come before the scene opens, so that its first request for a rewarded video already
    // goes unfilled.
    game.engine->Get<AdService>()->house()->SetFillRate(AdFormat::Rewarded, 0);
    Finish(false);
    game.engine->StepSeconds(2);
    EXPECT_FALSE(game.Interactable(button));
    // Even when called past the disabled button, the handler must pay nothing without a video, so
    // the balance stays at the 20 earned.
    game.match().OnClickWatchAdToWatchAdsX3Money();
    EXPECT_EQ(game.store.GetInt("Money"), 20);
}

} // namespace
} // namespace bf::test
