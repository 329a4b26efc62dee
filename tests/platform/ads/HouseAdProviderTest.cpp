// The house provider under its test controls: loads, fills and failures per format,
// the order of callbacks on the main loop, rewards, the countdown in wall time.
#include "AdsFixture.h"
#include "platform/ui/DesktopControls.h"

namespace bf::test {
namespace {

using Strings = std::vector<std::string>;

// Makes a watched ad of the given format, under the same name "ad" for all of them, so one
// expected journal serves every format.
std::unique_ptr<Ad> MakeOf(AdsTest& t, AdFormat format) {
    switch (format) {
    case AdFormat::Banner: return t.MakeBanner("ad");
    case AdFormat::Interstitial: return t.Make<InterstitialAd>("ad", format);
    case AdFormat::Rewarded: return t.Make<RewardedAd>("ad", format);
    case AdFormat::AppOpen: return t.Make<AppOpenAd>("ad", format, ScreenOrientation::Landscape);
    }
    // Reached only by a value other than the four formats above.
    return nullptr;
}

// One way to set up a load and the first journal entry it must produce, written as the ad's name,
// the event and, for a failure, the error code.
struct LoadCase {
    const char* name;
    float fillRate;
    bool failNext;
    bool otherUnit;
    const char* answer;
};
// The last two rows keep the fill rate at 1, so their failure comes from the simulated error or
// the unknown unit and not from a missing fill.
constexpr LoadCase kLoadCases[] = {
    {"filled", 1, false, false, "ad loaded"},
    {"no fill", 0, false, false, "ad failed 3"},
    {"simulated failure", 1, true, false, "ad failed 0"},
    {"unit not in the settings", 1, false, true, "ad failed 1"},
};

TEST_F(AdsTest, EachFormatLoadsAfterTheDelayOrFailsAsSet) {
    for (AdFormat format : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen})
        for (const LoadCase& c : kLoadCases) {
            SCOPED_TRACE(std::string(AdFormatName(format)) + ": " + c.name);
            house.SetFillRate(format, c.fillRate);
            if (c.failNext)
                house.FailNextLoad(format, "the test said so");
            // An ad for an unknown unit cannot come from Make, which takes the unit from the
            // settings. It is an interstitial whatever the format of the row, and has to be
            // watched by hand.
            std::unique_ptr<Ad> ad = c.otherUnit ? std::unique_ptr<Ad>(std::make_unique<InterstitialAd>(ads, "elsewhere"))
                                                 : MakeOf(*this, format);
            if (c.otherUnit)
                Watch(*ad, "ad");
            Load(*ad);
            Step(0.45f); // the delay is 0.5 s
            EXPECT_EQ(Take(), Strings{});
            EXPECT_EQ(ad->state(), Ad::State::Loading);
            // 0.45 + 0.1 is 0.55 s, just past the delay.
            Step(0.1f);
            Strings answer = Take();
            ASSERT_FALSE(answer.empty());
            // Only the first entry is compared, because a banner that loads goes straight on to
            // its impression and paid events.
            EXPECT_EQ(answer.front(), c.answer);
            EXPECT_EQ(ad->IsLoaded(), std::string(c.answer) == "ad loaded");
            EXPECT_EQ(outOfLoop, 0);
            // The provider is shared by all rows, so a rate of 0 would carry over into the next
            // ones.
            house.SetFillRate(format, 1);
        }
}

TEST_F(AdsTest, ASimulatedFailureHitsOneLoadOnly) {
    auto video = Make<RewardedAd>("video", AdFormat::Rewarded);
    // The request to fail is used up by the first load; the second, under the same settings, is
    // filled.
    house.FailNextLoad(AdFormat::Rewarded);
    Ready(*video);
    Ready(*video);
    EXPECT_EQ(Take(), (Strings{"video failed 0", "video loaded"}));
}

TEST_F(AdsTest, APartialFillRateFillsAboutThatShare) {
    house.SetFillRate(AdFormat::Interstitial, 0.5f);
    auto ad = Make<InterstitialAd>("ad", AdFormat::Interstitial);
    int filled = 0;
    ad->onLoaded.AddListener([&] { ++filled; });
    // With no delay a load is answered in the next frame. With the fixture's half second, each new
    // Load in the loop would replace the one before it and nothing would arrive.
    house.SetLoadDelay(0);
    for (int i = 0; i < 200; ++i) {
        ad->Load();
        engine.StepFrames(1);
    }
    // 200 loads at one half give 100 on average with a standard deviation of about 7, so bounds 40
    // away leave chance almost no room to fail this.
    EXPECT_GT(filled, 60);
    EXPECT_LT(filled, 140);
}

TEST_F(AdsTest, ANewLoadReplacesOneStillRunning) {
    auto ad = Make<InterstitialAd>("ad", AdFormat::Interstitial);
    Load(*ad);
    Step(0.3f);
    Load(*ad);
    // The first load would be 0.6 s old here and due, while the second is 0.3 s old and still
    // waiting.
    Step(0.3f);
    EXPECT_EQ(Take(), Strings{}); // the first answer would have come now
    Step(0.3f);
    EXPECT_EQ(Take(), Strings{"ad loaded"});
}

// The expected journal of one format after its opening events; the rewarded video has its reward
// before the close.
struct ShowCase {
    AdFormat format;
    Strings sequence; // after opening, impression and paid, until closed
};

TEST_F(AdsTest, FullScreenCallbacksArriveInOrderOnTheMainLoop) {
    const ShowCase cases[] = {
        {AdFormat::Interstitial, {"ad closed"}},
        {AdFormat::AppOpen, {"ad closed"}},
        {AdFormat::Rewarded, {"ad earned coins 1", "ad closed"}},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(AdFormatName(c.format));
        std::unique_ptr<Ad> ad = MakeOf(*this, c.format);
        // Valid because the table holds full-screen formats alone; a banner is not a FullScreenAd.
        auto& fullScreen = static_cast<FullScreenAd&>(*ad);
        Ready(fullScreen);
        EXPECT_EQ(Take(), Strings{"ad loaded"});

        const int64_t shownAt = engine.time().frameCount;
        Show(fullScreen);
        EXPECT_EQ(Take(), Strings{}); // nothing from inside Show
        EXPECT_TRUE(Up("FullScreen"));
        engine.StepFrames(1);
        // Must be read before Take, which clears frames together with the journal. The first entry
        // belongs to the frame right after Show.
        EXPECT_EQ(frames.front(), shownAt + 1);
        EXPECT_EQ(Take(), (Strings{"ad opening", "ad impression", "ad paid USD"}));

        // The fixture's durations are indexed by format: 2 s for the interstitial, 4 for the
        // video, 1 for the app-open ad. The extra 0.1 s takes the countdown past its end.
        Step(house.settings().seconds[static_cast<int>(c.format)] + 0.1f);
        EXPECT_TRUE(Up("FullScreen/CloseButton"));
        Press("FullScreen/CloseButton");
        // The overlay goes with the press itself, while onClosed waits for the next frame.
        EXPECT_FALSE(Up("FullScreen"));
        engine.StepFrames(1);
        EXPECT_EQ(Take(), c.sequence);
        EXPECT_EQ(fullScreen.state(), Ad::State::Spent);
        EXPECT_EQ(outOfLoop, 0);
    }
}

TEST_F(AdsTest, CallbacksComeAtTheStartOfAFrameBeforeAnyUpdate) {
    // Writes into the same journal as the ad, so the order of callbacks and updates can be read
    // from one list.
    struct Probe : Component {
        std::vector<std::string>* journal = nullptr;
        void Update() override { journal->push_back("update"); }
    };
    auto ad = Make<InterstitialAd>("ad", AdFormat::Interstitial);
    Load(*ad);
    engine.CreateGameObject("probe")->AddComponent<Probe>()->journal = &journal;
    Step(0.6f);
    Strings all = Take();
    auto loaded = std::find(all.begin(), all.end(), "ad loaded");
    ASSERT_NE(loaded, all.end());
    // The frame that delivered it ran its Update after it.
    ASSERT_NE(loaded + 1, all.end());
    EXPECT_EQ(*(loaded + 1), "update");
}

TEST_F(AdsTest, AVideoClosedEarlyGrantsNothingAndOneWatchedToTheEndGrantsOnce) {
    auto video = Make<RewardedAd>("video", AdFormat::Rewarded);
    Ready(*video);
    Show(*video);
    Step(2.1f); // half of its 4 s
    EXPECT_TRUE(Up("FullScreen/CloseButton")); // a video can be closed at any time
    // 1.9 s remain and the text says 2, so the countdown rounds up.
    EXPECT_EQ(Overlay("FullScreen/Countdown")->GetComponentInChildren<Text>()->text, "Reward in 2 s");
    Press("FullScreen/CloseButton");
    // Longer than the time that was left, so a reward still pending after the early close would
    // turn up in the journal.
    Step(5);
    EXPECT_EQ(Take(), (Strings{"video loaded", "video opening", "video impression", "video paid USD", "video closed"}));

    // The closed ad is spent, but the same object can be loaded and shown again.
    Ready(*video);
    Show(*video);
    Step(4.1f);
    EXPECT_EQ(Overlay("FullScreen/Countdown")->GetComponentInChildren<Text>()->text, "Reward granted");
    house.FinishNow(); // finishing again grants nothing more
    Step(3);
    Press("FullScreen/CloseButton");
    Step(1);
    EXPECT_EQ(Take(), (Strings{"video loaded", "video opening", "video impression", "video paid USD",
                               "video earned coins 1", "video closed"}));
}

TEST_F(AdsTest, FinishNowAndCloseNowDriveTheAdOnScreen) {
    auto video = Make<RewardedAd>("video", AdFormat::Rewarded);
    Ready(*video);
    Show(*video);
    // Closes the video at the start of its countdown, with no need for the close button.
    house.CloseNow();
    Step(0.1f);
    EXPECT_EQ(Take().back(), "video closed");

    auto ad = Make<InterstitialAd>("ad", AdFormat::Interstitial);
    Ready(*ad);
    Show(*ad);
    engine.StepFrames(1);
    EXPECT_FALSE(Up("FullScreen/CloseButton")); // not before its countdown ended
    EXPECT_TRUE(Up("FullScreen/Countdown"));
    // Ends the countdown without waiting out the 2 s; the close button then takes the place of the
    // countdown.
    house.FinishNow();
    engine.StepFrames(1);
    EXPECT_TRUE(Up("FullScreen/CloseButton"));
    EXPECT_FALSE(Up("FullScreen/Countdown"));
    house.CloseNow();
    engine.StepFrames(1);
    EXPECT_EQ(Take().back(), "ad closed");
    // An id of 0 means that no ad is on screen.
    EXPECT_EQ(house.fullScreenAd(), 0u);
}

TEST_F(AdsTest, TheCountdownRunsInWallTimeWhileTheGameIsPaused) {
    auto video = Make<RewardedAd>("video", AdFormat::Rewarded);
    Ready(*video);
    // Set after the load has finished, so only the countdown has to run while game time stands
    // still.
    engine.time().timeScale = 0;
    Show(*video);
    Step(4.1f);
    EXPECT_EQ(Take().back(), "video earned coins 1");
}

TEST_F(AdsTest, ShowIsRefusedWhenNotLoadedOrWhenAnotherAdIsUp) {
    auto first = Make<InterstitialAd>("first", AdFormat::Interstitial);
    auto second = Make<RewardedAd>("second", AdFormat::Rewarded);
    // Nothing was loaded, which is error 4. The refusal arrives as a callback in the next frame,
    // like the other events.
    Show(*first);
    engine.StepFrames(1);
    EXPECT_EQ(Take(), Strings{"first not shown 4"});

    Ready(*first);
    Ready(*second);
    Take();
    Show(*first);
    Show(*first); // already up: nothing more
    // Error 5: another ad holds the screen. This refusal does not use up the loaded video, which
    // is shown further down.
    Show(*second);
    engine.StepFrames(1);
    EXPECT_EQ(Take(), (Strings{"first opening", "first impression", "first paid USD", "second not shown 5"}));
    EXPECT_TRUE(ads.fullScreenShowing());
    EXPECT_TRUE(second->IsLoaded()); // still there for later
    house.CloseNow();
    engine.StepFrames(1);
    Take();
    // The two calls are answered in the order they were made: a refusal for the spent ad, then the
    // opening of the other.
    Show(*first); // spent: one show per load
    Show(*second);
    engine.StepFrames(1);
    EXPECT_EQ(Take(), (Strings{"first not shown 4", "second opening", "second impression", "second paid USD"}));
}

TEST_F(AdsTest, ADestroyedAdLeavesTheScreenAndHearsNothingMore) {
    auto video = Make<RewardedAd>("video", AdFormat::Rewarded);
    Ready(*video);
    Show(*video);
    EXPECT_TRUE(Up("FullScreen"));
    // Destroying the ad clears the screen at once, with no frame in between. The opening events
    // that Show had queued are dropped too, so "video loaded" stays the last entry.
    video.reset();
    EXPECT_FALSE(Up("FullScreen"));
    EXPECT_FALSE(ads.fullScreenShowing());
    Step(5);
    EXPECT_EQ(Take(), Strings{"video loaded"});

    // A handler may destroy its own ad.
    auto ad = Make<InterstitialAd>("ad", AdFormat::Interstitial);
    // The handler empties the pointer while the event is being delivered, so the delivery must not
    // touch the ad after its handlers. Ready does not use its reference again once it starts
    // stepping.
    ad->onLoaded.AddListener([&] { ad.reset(); });
    Ready(*ad);
    EXPECT_EQ(ad, nullptr);
}

TEST_F(AdsTest, AnAdOutlivedByItsServiceDoesNothing) {
    auto ad = Make<InterstitialAd>("ad", AdFormat::Interstitial);
    auto other = std::make_unique<Engine>(EngineOptions{.seed = 2});
    auto* service = &other->AddSubsystem<AdService>(*other, AdConfig{});
    auto orphan = std::make_unique<RewardedAd>(*service, service->config().unit(AdFormat::Rewarded));
    // Takes the service down before the ad. From here on Load and Show have nobody to ask, and
    // they must leave the state at Idle rather than reach for the dead service.
    other.reset();
    orphan->Load();
    orphan->Show();
    EXPECT_EQ(orphan->state(), Ad::State::Idle);
    // The second engine has come and gone, so the fixture's own is made current again.
    engine.MakeCurrent();
}

TEST_F(AdsTest, InputUnderTheOverlayDoesNothing) {
    GameObject* canvas = MakeCanvas("Game");
    int clicks = 0, jumps = 0;
    Button* button = MakeButton("Fire", canvas, {600, 300}, {120, 80}, &clicks);
    Button* jump = MakeButton("Jump", canvas, {900, 500}, {80, 80}, &jumps);
    canvas->AddComponent<DesktopControls>()->jump.targets = {&jump->gameObject()}; // Space
    // The middle of the Fire button: 600 + 120 / 2 and 300 + 80 / 2.
    const Vector2 centre{660, 340};
    // A selected button and a locked cursor are the state of a game in play; the overlay has to
    // clear the one and release the other.
    events.SetSelectedGameObject(&button->gameObject());
    Cursor::Of(engine) = {CursorLockMode::Locked, false};
    auto pressSpace = [&] {
        input.KeyDown(KeyCode::Space);
        engine.StepFrames(2);
        input.KeyUp(KeyCode::Space);
        engine.StepFrames(2);
    };

    auto ad = Make<InterstitialAd>("ad", AdFormat::Interstitial);
    Ready(*ad);
    Show(*ad);
    Tap(centre);
    pressSpace();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(jumps, 0);
    EXPECT_EQ(events.currentSelectedGameObject(), nullptr); // the pad's A presses nothing below
    EXPECT_EQ(Cursor::Of(engine).lockState, CursorLockMode::None); // the mouse can reach the close button

    Step(2.1f);
    Press("FullScreen/CloseButton");
    EXPECT_EQ(Cursor::Of(engine).lockState, CursorLockMode::Locked);
    // The same tap and key now count once each, which shows that it was the overlay that held them
    // back before.
    Tap(centre);
    pressSpace();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(jumps, 1);
}

TEST_F(AdsTest, BannersSitAtTheirPositionInTheirSize) {
    struct Case {
        AdSize size;
        AdPosition position;
        Rect expected; // screen pixels on the default 1280 × 720 window
    };
    // Screen y grows upwards, so the top banner ends at 720. The centred 300 × 250 starts at (1280
    // - 300) / 2 = 490 and (720 - 250) / 2 = 235. A custom position counts down from the top left:
    // 20 below 720 puts the upper edge at 700 and the lower at 650.
    const Case cases[] = {
        {AdSize::FullWidthAdaptive(), AdPosition::At(AdPosition::Anchor::Top), {{0, 648}, {1280, 720}}},
        {AdSize::Smart(), AdPosition::At(AdPosition::Anchor::Bottom), {{0, 0}, {1280, 50}}},
        {AdSize::Banner(), AdPosition::At(AdPosition::Anchor::BottomRight), {{960, 0}, {1280, 50}}},
        {AdSize::MediumRectangle(), AdPosition::At(AdPosition::Anchor::Center), {{490, 235}, {790, 485}}},
        {AdSize::Banner(), AdPosition::Custom({100, 20}), {{100, 650}, {420, 700}}},
    };
    for (const Case& c : cases) {
        auto banner = MakeBanner("banner", c.size, c.position);
        // A banner needs no Show: it appears by itself once loaded.
        Ready(*banner);
        ASSERT_TRUE(Up("Banner"));
        EXPECT_EQ(Overlay("Banner")->GetComponent<RectTransform>()->worldRect(), c.expected);
        EXPECT_EQ(Take(), (Strings{"banner loaded", "banner impression", "banner paid USD"}));
        banner.reset();
        EXPECT_FALSE(Up("Banner"));
        engine.StepFrames(1);
    }
}

TEST_F(AdsTest, AHiddenBannerStaysLoadedAndCountsOneImpressionPerLoad) {
    auto banner = MakeBanner("banner");
    banner->Hide(); // hidden before it loaded: never drawn
    Ready(*banner);
    EXPECT_FALSE(Up("Banner"));
    EXPECT_EQ(Take(), Strings{"banner loaded"});
    banner->Show();
    EXPECT_TRUE(Up("Banner"));
    // Hiding and showing again without a new load must not count a second impression.
    banner->Hide();
    banner->Show();
    Step(0.1f);
    EXPECT_EQ(Take(), (Strings{"banner impression", "banner paid USD"}));
    // A taps on the banner is the banner's, not the game's.
    GameObject* canvas = MakeCanvas("Game");
    int clicks = 0;
    // Its centre is (640, 680), inside the strip from 648 to 720 that the visible banner covers.
    MakeButton("Under", canvas, {600, 660}, {80, 40}, &clicks);
    Tap({640, 680});
    EXPECT_EQ(clicks, 0);
}

TEST_F(AdsTest, AFullScreenAdStaysOverABannerThatArrivesLater) {
    auto video = Make<RewardedAd>("video", AdFormat::Rewarded);
    Ready(*video);
    Show(*video);
    auto banner = MakeBanner("banner");
    // The wait is 0.6 s of the video's 4, so the video is still up when the banner arrives.
    Ready(*banner);
    ASSERT_TRUE(Up("Banner"));
    EXPECT_EQ(events.RaycastTop(CentreOf(Overlay("Banner"))), Overlay("FullScreen"));
}

TEST_F(AdsTest, TheOverlaySurvivesSceneLoadsAndCloseArrivesAfterTheLoad) {
    engine.RegisterScene("First", [&](Scene&) { engine.CreateGameObject("first"); });
    engine.RegisterScene("Second", [&](Scene&) { engine.CreateGameObject("second"); });
    engine.LoadSceneNow("First");
    auto ad = Make<InterstitialAd>("ad", AdFormat::Interstitial);
    // Stays empty until onClosed runs, so an empty string below means that the handler has not
    // been called yet.
    std::string sceneAtClose;
    ad->onClosed.AddListener([&] { sceneAtClose = engine.activeScene()->name(); });
    Ready(*ad);
    Show(*ad);
    engine.LoadScene("Second");
    engine.StepFrames(1);
    ASSERT_EQ(engine.activeScene()->name(), "Second");
    EXPECT_TRUE(Up("FullScreen"));
    Step(2.1f);
    // Closed in the frame that ends with the next load: the handler runs after it.
    engine.LoadScene("First");
    // The frames run by this press also carry out the pending load, so the scene has changed
    // before the handler hears of the close.
    Press("FullScreen/CloseButton");
    EXPECT_EQ(engine.activeScene()->name(), "First");
    EXPECT_EQ(sceneAtClose, "");
    engine.StepFrames(1);
    EXPECT_EQ(sceneAtClose, "First");
    EXPECT_EQ(Take().back(), "ad closed");
}

// A provider that answers only when the test says, in any order it likes.
struct ScriptedProvider : AdProvider {
    std::vector<std::pair<AdId, uint32_t>> loads; // ad and load serial, per request
    std::vector<AdId> dropped;
    // Keeps the id and serial rather than the ad, so a request can still be answered after its ad
    // is replaced or destroyed.
    void Load(const Ad& ad, const AdRequest&) override { loads.emplace_back(ad.id(), ad.loadSerial()); }
    void Show(const Ad&) override {}
    void SetBannerVisible(const BannerView&, bool) override {}
    void Drop(AdId id) override { dropped.push_back(id); }
};

TEST_F(AdsTest, TheServiceDropsLateAnswersWhateverTheProvider) {
    auto held = Make<RewardedAd>("held", AdFormat::Rewarded);
    Ready(*held);
    Take();
    auto owned = std::make_unique<ScriptedProvider>();
    // Taken before ownership moves to the service, so the test can still read what the provider
    // recorded.
    ScriptedProvider& provider = *owned;
    // From here ads.house() is null and the fixture's house reference must not be used. An ad
    // already loaded goes back to Idle, since the provider that held it is gone.
    ads.SetProvider(std::move(owned));
    EXPECT_EQ(ads.house(), nullptr);
    EXPECT_EQ(provider.dropped, std::vector<AdId>{}); // the house dropped its own
    EXPECT_EQ(held->state(), Ad::State::Idle);

    auto ad = Make<InterstitialAd>("ad", AdFormat::Interstitial);
    ad->Load();
    ad->Load();
    ASSERT_EQ(provider.loads.size(), 2u);
    // Answers a recorded request with its own serial. The service compares it with the ad's latest
    // load, so the answer to the first of the two is ignored and the second gets through.
    auto answer = [&](size_t load) {
        ads.Post({.ad = provider.loads[load].first, .kind = AdEvent::Kind::Loaded, .loadSerial = provider.loads[load].second});
    };
    answer(0); // the replaced load
    engine.StepFrames(1);
    EXPECT_EQ(Take(), Strings{});
    answer(1);
    engine.StepFrames(1);
    EXPECT_EQ(Take(), Strings{"ad loaded"});

    // Copied before the reset, because the id is needed to post an event for an ad that no longer
    // exists.
    const AdId gone = ad->id();
    ad.reset();
    EXPECT_EQ(provider.dropped, std::vector<AdId>{gone});
    ads.Post({.ad = gone, .kind = AdEvent::Kind::Closed});
    engine.StepFrames(1);
    EXPECT_EQ(Take(), Strings{});
}

} // namespace
} // namespace bf::test
