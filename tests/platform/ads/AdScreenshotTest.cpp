// House ads drawn over the real menu in a window (the X display, or SDL's offscreen
// driver): a banner across the top and a rewarded video over everything. Set
// BOXFIRE_SHOT_DIR to keep the pictures for a look.
#include <cstdlib>
#include <set>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "platform/ads/AdService.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/HouseAdProvider.h"
#include "platform/ads/RewardedAd.h"
#include "platform/render/Renderer.h"
#include "platform/ui/ObjectPath.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/WindowedGame.h"

namespace bf::test {
namespace {

class AdScreenshot : public WindowedGame<::testing::Test> {
protected:
    AdScreenshot() : WindowedGame("ads") {}

    void SetUp() override {
        OpenWindow();
        if (IsSkipped())
            return;
        ads = engine->Get<AdService>();
        ads->house()->SetLoadDelay(0);
        engine->LoadScene("MainMenu");
        engine->StepSeconds(1.2f, 0.1f); // past the menu's fade-in
    }

    static bool Near(Color a, Color b, float tolerance = 0.08f) {
        return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
    }
    // Distinct colours in a region, counted coarsely: a picture has many, a flat plate one.
    static int Colours(const Picture& p, Rect r) {
        std::set<int> seen;
        for (int y = int(r.min.y); y < int(r.max.y); y += 3)
            for (int x = int(r.min.x); x < int(r.max.x); x += 3) {
                Color c = p.At(x, y);
                seen.insert(int(c.r * 15) << 8 | int(c.g * 15) << 4 | int(c.b * 15));
            }
        return static_cast<int>(seen.size());
    }

    AdService* ads = nullptr;
};

TEST_F(AdScreenshot, ABannerAcrossTheTopOfTheMenu) {
    const Picture menu = Shot("menu");
    BannerView banner(*ads, ads->config().unit(AdFormat::Banner), AdSize::FullWidthAdaptive(),
                      AdPosition::At(AdPosition::Anchor::Top));
    banner.Load(AdRequest{}.AddKeyword("mode"));
    engine->StepFrames(2);
    const Picture shot = Shot("banner");
    ASSERT_EQ(shot.width, 1280);

    const Rect area = RectOf("AdOverlay/Banner");
    EXPECT_EQ(area, (Rect{{0, 648}, {1280, 720}}));
    const AdCreative& c = ads->houseCreatives().front();
    // Its button in the poster's accent, its "Ad" badge, a picture, and the menu below untouched.
    const Rect cta = RectOf("AdOverlay/Banner/CallToAction");
    EXPECT_TRUE(Near(shot.At(int(cta.min.x) + 6, int(cta.center().y)), c.accent));
    const Rect badge = RectOf("AdOverlay/Banner/AdBadge");
    EXPECT_TRUE(Near(shot.At(int(badge.min.x) + 3, int(badge.center().y)), {1.0f, 0.80f, 0.10f, 1}));
    EXPECT_GE(Colours(shot, RectOf("AdOverlay/Banner/Picture")), 5);
    EXPECT_GT(Colours(shot, RectOf("AdOverlay/Banner/Headline")), 2); // the headline's letters
    EXPECT_EQ(shot.At(640, 300), menu.At(640, 300));
    EXPECT_NE(shot.At(640, 700), menu.At(640, 700));
}

TEST_F(AdScreenshot, ARewardedVideoOverTheMenu) {
    const Picture menu = Shot("menu");
    RewardedAd video(*ads, ads->config().unit(AdFormat::Rewarded));
    video.Load(AdRequest{}.AddKeyword("weapon"));
    engine->StepFrames(2);
    ASSERT_TRUE(video.IsLoaded());
    video.Show();
    engine->StepSeconds(5, 0.25f);
    const Picture shot = Shot("rewarded");

    // The weapon poster on screen: the game's own ads draw from the same rotation.
    const Text* headline = ObjectPath::Find(*engine, "AdOverlay/FullScreen/Info/Headline").object->GetComponent<Text>();
    const AdCreative* c = nullptr;
    for (const AdCreative& each : ads->houseCreatives())
        if (std::ranges::find(each.keywords, "weapon") != each.keywords.end() && each.headline == headline->text)
            c = &each;
    ASSERT_TRUE(c);
    // Nothing of the menu shows: not its green Play button, nor its tabs.
    EXPECT_TRUE(Near(menu.At(980, 260), {0.10f, 0.29f, 0.15f, 1}, 0.1f)) << "the menu moved";
    EXPECT_FALSE(Near(shot.At(980, 260), menu.At(980, 260), 0.05f));
    EXPECT_FALSE(Near(shot.At(128, 50), menu.At(128, 50), 0.05f));
    const Rect cta = RectOf("AdOverlay/FullScreen/Info/CallToAction");
    EXPECT_TRUE(Near(shot.At(int(cta.min.x) + 8, int(cta.center().y)), c->accent));
    EXPECT_GE(Colours(shot, RectOf("AdOverlay/FullScreen/Picture")), 6);
    EXPECT_GT(Colours(shot, RectOf("AdOverlay/FullScreen/Info/Headline")), 2);
    EXPECT_GT(Colours(shot, RectOf("AdOverlay/FullScreen/Countdown")), 2); // "Reward in 10 s"
    // The progress bar a third filled in the accent, the rest in shade.
    const Rect bar = RectOf("AdOverlay/FullScreen/Progress");
    EXPECT_TRUE(Near(shot.At(int(bar.min.x) + 100, int(bar.center().y)), c->accent, 0.12f));
    EXPECT_FALSE(Near(shot.At(int(bar.max.x) - 100, int(bar.center().y)), c->accent, 0.12f));
}

} // namespace
} // namespace bf::test
