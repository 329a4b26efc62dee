// Each gameplay scene's HUD drawn in a window (the X display, or SDL's offscreen driver)
// and read back. Set BOXFIRE_SHOT_DIR to keep the pictures for a look.
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "content/ContentLibrary.h"
#include "content/MapBuilder.h"
#include "content/MapData.h"
#include "match/GameManager.h"
#include "match/MatchCharacter.h"
#include "platform/render/Renderer.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/ObjectPath.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/WindowedGame.h"

namespace bf::test {
namespace {

class HudScreenshot : public WindowedGame<::testing::TestWithParam<const char*>> {
protected:
    HudScreenshot() : WindowedGame("hud") {}

    virtual const char* scene() const { return GetParam(); }
    virtual void Prepare() {}
    void SetUp() override {
        OpenWindow();
        if (IsSkipped())
            return;
        engine->LoadScene(scene());
        engine->StepFrames(1);
        Prepare();
        engine->StepSeconds(1.6f, 1.0f / 30); // past the fade-in
    }
};

// The offline scene on the sample map: the local character spawns at a team point and
// the camera follows it.
class HudScreenshotOffline : public HudScreenshot {
protected:
    const char* scene() const override { return "OfflineGameplay"; }
    void Prepare() override {
        const ContentLibrary& library = ContentLibrary::Shared();
        const MapData* map = library.FindMap("sample");
        ASSERT_TRUE(map);
        BuildMap(*engine, library, *map, {.applyLighting = true, .sun = false});
    }
};

TEST_F(HudScreenshotOffline, TheLocalCharacterPlaysUnderTheHud) {
    ASSERT_TRUE(GameManager::Instance->mainPlayer);
    const Picture p = Shot(std::string(scene()).append("-character"));
    // The arena, not the bare sky, fills the middle of the screen below the crosshair.
    const Color below = p.At(p.width / 2, p.height / 2 - 120);
    EXPECT_GT(std::abs(below.r - below.b) + std::abs(below.g - below.b), 0.02f);
}

class HudScreenshotBattleRoyale : public HudScreenshot {
protected:
    const char* scene() const override { return "BattleRoyale"; }
};

// The fire button reads red where the crosshair icon leaves it, the health bar green, the
// fade is gone and the flash takes nothing away.
TEST_P(HudScreenshot, TheHudDrawsOverTheArena) {
    const Picture p = Shot(scene());
    const Rect fire = RectOf("Canvas/Controls/Fire");
    const Color red = p.At(int(fire.min.x + fire.width() * 0.2f), int(fire.center().y));
    EXPECT_GT(red.r, red.g + 0.2f) << "fire button";
    const Rect bar = RectOf("Canvas/Status/HealthBar/HealthBarFill");
    const Color green = p.At(int(bar.min.x + 6), int(bar.center().y));
    EXPECT_GT(green.g, green.r + 0.2f) << "health bar";
    EXPECT_FALSE(GameManager::Instance->bgTranstation->enabled());
}

// A battle royale in play: the spawn selection gone, the HUD over the arena.
TEST_F(HudScreenshotBattleRoyale, InPlayTheHudShowsAliveKillsAndTheZone) {
    GameManager::Instance->canvasSelectSpawnPosition->SetActive(false);
    GameManager::Instance->timeSearchingForPlayer->SetActive(false);
    GameManager::Instance->statusNetworkText->transform().parent()->gameObject().SetActive(false);
    GameManager::Instance->ShowKillNotification(0, "PLAYER#4821", "TESTER", 3);
    GameManager::Instance->ShowKillNotification(0, "TESTER", "PLAYER#77", 9);
    GameManager::Instance->HandleShowKillUI(1);
    GameManager::Instance->pickupGun1->SetActive(true);
    engine->StepFrames(2);
    const Picture p = Shot(std::string(scene()).append("-playing"));
    EXPECT_EQ(GameManager::Instance->listNotificationKill->transform().childCount(), 2);
    const Rect zone = RectOf("Canvas/GroupUIBattleRoyale/Zone/IconForceFieldDamage");
    const Color ring = p.At(int(zone.min.x + 1), int(zone.center().y));
    EXPECT_GT(ring.b, ring.g + 0.2f) << "zone icon";
}

INSTANTIATE_TEST_SUITE_P(Scenes, HudScreenshot, ::testing::Values("OfflineGameplay", "BattleRoyale", "Deathmatch"));

} // namespace
} // namespace bf::test
