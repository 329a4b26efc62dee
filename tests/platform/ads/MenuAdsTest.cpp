// House ads over the game's real scenes, as the game composes them: the menu cannot be
// pressed under a full-screen ad, an ad survives the load from the logo to the menu, the
// driver closes it by its path, and the game's own posters are served.
#include <set>

#include <nlohmann/json.hpp>

#include "driver/Driver.h"
#include "menu/MenuScene.h"
#include "platform/ads/AdService.h"
#include "platform/ads/HouseAdProvider.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"

namespace bf::test {
namespace {

struct MenuAds : ::testing::Test, MenuScene {
    AdService& ads = *engine->Get<AdService>();
    HouseAdProvider& house = *ads.house();

    template <class T>
    std::unique_ptr<T> Loaded(AdFormat format, const char* keyword = "Game") {
        auto ad = std::make_unique<T>(ads, ads.config().unit(format));
        ad->Load(AdRequest{}.AddKeyword(keyword));
        engine->StepSeconds(house.settings().loadDelay + 0.1f);
        EXPECT_TRUE(ad->IsLoaded());
        return ad;
    }
};

TEST_F(MenuAds, TheMenuCannotBePressedUnderAVideo) {
    Open();
    Tap("Canvas/NamePlayerPanel/Box/CloseButton"); // a fresh install asks for a name first
    auto video = Loaded<RewardedAd>(AdFormat::Rewarded);
    int closed = 0;
    video->onClosed.AddListener([&] { ++closed; });
    video->Show();
    engine->StepFrames(1);
    Tap("Canvas/HomePage/DeathmatchButton");
    EXPECT_FALSE(Marked("Canvas/HomePage/DeathmatchButton"));
    EXPECT_FALSE(Clicking());

    Tap("AdOverlay/FullScreen/CloseButton");
    engine->StepFrames(1);
    EXPECT_EQ(closed, 1);
    Tap("Canvas/HomePage/DeathmatchButton");
    EXPECT_TRUE(Marked("Canvas/HomePage/DeathmatchButton"));
}

TEST_F(MenuAds, AnInterstitialShownOnTheLogoSurvivesTheLoadOfTheMenu) {
    engine->LoadScene("Logo");
    engine->StepFrames(1);
    house.SetSeconds(AdFormat::Interstitial, 8); // longer than the logo's 6 s
    auto ad = Loaded<InterstitialAd>(AdFormat::Interstitial);
    std::string sceneAtClose;
    ad->onClosed.AddListener([&] { sceneAtClose = engine->activeScene()->name(); });
    ad->Show();
    engine->StepSeconds(6.5f);
    ASSERT_EQ(engine->activeScene()->name(), "MainMenu");
    EXPECT_TRUE(Active("AdOverlay/FullScreen"));
    EXPECT_FALSE(Active("AdOverlay/FullScreen/CloseButton"));
    engine->StepSeconds(2);
    Tap("AdOverlay/FullScreen/CloseButton");
    engine->StepFrames(1);
    EXPECT_EQ(sceneAtClose, "MainMenu");
}

TEST_F(MenuAds, TheDriverReadsTheCountdownAndPressesTheCloseButton) {
    Open();
    auto video = Loaded<RewardedAd>(AdFormat::Rewarded);
    int closed = 0, earned = 0;
    video->onClosed.AddListener([&] { ++closed; });
    video->onEarnedReward.AddListener([&](const AdReward&) { ++earned; });
    video->Show();
    Driver driver(*engine);
    auto ask = [&](const std::string& line) { return nlohmann::json::parse(driver.Handle(line)); };
    ask(R"({"cmd":"step","seconds":1.05})");
    EXPECT_EQ(ask(R"({"cmd":"ui","path":"AdOverlay/FullScreen/Countdown"})")["text"], "Reward in 14 s");
    // Behind the video the menu is not reachable; its close button is.
    EXPECT_EQ(ask(R"({"cmd":"tap","path":"Canvas/HomePage/PlayButton"})")["target"], "AdOverlay/FullScreen");
    EXPECT_EQ(ask(R"({"cmd":"tap","path":"AdOverlay/FullScreen/CloseButton"})")["hit"], true);
    ask(R"({"cmd":"frames","n":2})");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(earned, 0);
}

TEST_F(MenuAds, TheGamesOwnPostersAreServedByKeyword) {
    ASSERT_FALSE(ads.houseCreatives().empty());
    for (const AdCreative& c : ads.houseCreatives()) {
        EXPECT_FALSE(c.headline.empty());
        EXPECT_FALSE(c.picture.empty()) << c.headline;
    }
    Open();
    std::set<std::string> weapons;
    for (const AdCreative& c : ads.houseCreatives())
        if (std::ranges::find(c.keywords, "weapon") != c.keywords.end())
            weapons.insert(c.headline);
    ASSERT_GE(weapons.size(), 2u);
    std::set<std::string> shown;
    for (size_t i = 0; i < weapons.size(); ++i) {
        auto ad = Loaded<InterstitialAd>(AdFormat::Interstitial, "weapon");
        ad->Show();
        engine->StepFrames(1);
        shown.insert(TextOf("AdOverlay/FullScreen/Info/Headline"));
        house.CloseNow();
        engine->StepFrames(1);
    }
    EXPECT_EQ(shown, weapons); // each in turn
}

} // namespace
} // namespace bf::test
