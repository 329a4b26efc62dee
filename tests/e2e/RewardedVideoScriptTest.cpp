// A QA script watches a rewarded video from the menu in the game's window: it presses the
// home page's money offer, looks at the video over the menu, waits it out, closes it and
// reads the money arriving. Set BOXFIRE_SHOT_DIR to keep the pictures for a look.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DriverProcess.h"
#include "platform/render/GLFixture.h"
#include "support/TempDir.h"

namespace bf::test {
namespace {

constexpr const char* kOffer = "Canvas/HomePage/MoneyOfferButton";

// The share of a coarse grid of pixels that differ clearly between two pictures.
double ChangedShare(const Picture& a, const Picture& b) {
    int changed = 0, total = 0;
    for (int y = 10; y < a.height; y += 20)
        for (int x = 10; x < a.width; x += 20, ++total) {
            Color p = a.At(x, y), q = b.At(x, y);
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.1f;
        }
    return total ? double(changed) / total : 0;
}

TEST(RewardedVideoScript, WatchedFromTheMenuInTheWindowPaysTheMoney) {
    TempDir dir;
    const char* keep = std::getenv("BOXFIRE_SHOT_DIR");
    const std::string shots = keep && *keep ? std::string(keep) : dir.path().string();
    PrepareWindowedRun();
    // Frames of a tenth of a second: the fifteen-second video is 150 drawn frames.
    DriverProcess game(dir, {"--profile", dir / "profile.db", "--seed", "5", "--scene", "MainMenu", "--frame-time", "0.1"},
                       false);
    ASSERT_TRUE(game.started());
    auto ask = [&](const json& request) {
        json answer = game.Ask(request);
        EXPECT_EQ(answer.value("ok", false), true) << request << " -> " << answer << "\n" << game.Log();
        return answer;
    };
    auto step = [&](double seconds) { ask({{"cmd", "step"}, {"seconds", seconds}}); };
    auto ui = [&](const char* path) { return ask({{"cmd", "ui"}, {"path", path}}); };
    auto money = [&] { return ask({{"cmd", "pref"}, {"key", "Money"}, {"kind", "int"}})["value"]; };

    step(1.2); // the fade-in; the first launch then asks for a name, which the script declines
    const std::string menuShot = shots + "/boxfire-video-menu.png";
    json drawn = game.Ask({{"cmd", "screenshot"}, {"file", menuShot}});
    if (drawn.value("error", "").find("no renderer") != std::string::npos)
        GTEST_SKIP() << "no display and no EGL here: " << game.Log();
    ask({{"cmd", "tap"}, {"path", "Canvas/NamePlayerPanel/Box/CloseButton"}});
    step(1); // a video loads within the house provider's second
    ASSERT_EQ(ui(kOffer)["interactable"], true) << "a video is ready";
    EXPECT_EQ(money(), 5000);
    ask({{"cmd", "screenshot"}, {"file", menuShot}});

    EXPECT_EQ(ask({{"cmd", "tap"}, {"path", kOffer}})["hit"], true);
    step(5);
    EXPECT_EQ(ui("AdOverlay/FullScreen")["active"], true);
    EXPECT_EQ(ui("AdOverlay/FullScreen/Countdown")["text"], "Reward in 11 s");
    // Taps on the menu under the video reach the video, not the menu.
    EXPECT_EQ(ask({{"cmd", "tap"}, {"path", "Canvas/HomePage/PlayButton"}})["target"], "AdOverlay/FullScreen");
    const std::string videoShot = shots + "/boxfire-video-overlay.png";
    ask({{"cmd", "screenshot"}, {"file", videoShot}});
    const Picture menu = Picture::Read(menuShot), video = Picture::Read(videoShot);
    ASSERT_EQ(video.width, 1280);
    EXPECT_GT(ChangedShare(menu, video), 0.6) << "the video covers the menu";
    // Neither the green Play button nor the green offer shows through.
    auto green = [](Color c) { return c.g > c.r + 0.2f && c.g > c.b + 0.2f; };
    // Inside the Play button below its label, and inside the offer above its label (y from the bottom).
    for (Vector2 at : {Vector2{1105, 230}, Vector2{1100, 570}}) {
        EXPECT_TRUE(green(menu.At(int(at.x), int(at.y)))) << "the menu moved: " << at.x << ", " << at.y;
        EXPECT_FALSE(green(video.At(int(at.x), int(at.y)))) << at.x << ", " << at.y;
    }

    step(10.5);
    EXPECT_EQ(ui("AdOverlay/FullScreen/Countdown")["text"], "Reward granted");
    EXPECT_EQ(ask({{"cmd", "tap"}, {"path", "AdOverlay/FullScreen/CloseButton"}})["hit"], true);
    step(0.5);
    EXPECT_EQ(ui("AdOverlay/FullScreen")["active"], false);
    EXPECT_EQ(money(), 5000) << "the reward waits a second of game time";
    step(1);
    EXPECT_EQ(money(), 5800);
    EXPECT_EQ(ui("Canvas/Header/Money/MoneyText")["text"], "5800");
    EXPECT_EQ(ask({{"cmd", "quit"}})["quit"], true);
    EXPECT_EQ(game.Wait(), 0) << game.Log();
}

} // namespace
} // namespace bf::test
