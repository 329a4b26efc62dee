// Each gameplay scene's HUD drawn in a window (the X display, or SDL's offscreen driver)
// and read back. Set BOXFIRE_SHOT_DIR to keep the pictures for a look.
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "content/ContentLibrary.h"
#include "content/MapBuilder.h"
#include "content/MapData.h"
#include "content/SpawnMap.h"
#include "match/GameManager.h"
#include "match/MatchCharacter.h"
#include "platform/render/Renderer.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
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

// The spawn map as the selection state shows it (above the HUD, the search line gone):
// the island on its sea, free pins, one spot taken by someone else and one chosen.
TEST_F(HudScreenshotBattleRoyale, TheSpawnMapShowsTheIslandAndItsPins) {
    GameManager& g = *GameManager::Instance;
    g.canvasSpawnPosition->sortingOrder = 10;
    g.timeSearchingForPlayer->SetActive(false);
    g.statusNetworkText->transform().parent()->gameObject().SetActive(false);
    const std::string map = "CanvasSpawnPosition/CanvasSelectSpawnPosition/MapArea";
    GameObject* list = engine->Find(map + "/ListSpawnPosition");
    ASSERT_TRUE(list && list->transform().childCount() >= 20);
    // Marked as the map's component marks a spot: the marker shown in a colour.
    const std::pair<int, Color> marks[] = {{3, kSpawnEnemyColor}, {11, kSpawnPlayerColor}};
    for (auto [i, colour] : marks) {
        GameObject& marker = list->transform().GetChild(i)->GetChild(0)->gameObject();
        marker.SetActive(true);
        marker.GetComponent<Image>()->color = colour;
    }
    const Picture p = Shot(std::string(scene()).append("-spawnmap"));
    const Rect frame = RectOf(map + "/Footprint");
    const Color sea = p.At(int(frame.min.x + 4), int(frame.min.y + 4));
    EXPECT_GT(sea.b, sea.r + 0.1f) << "sea round the island";
    // A patch of the north-west, between the beach and the ring of spawns: grass with its
    // scattered trees and rocks reads green on the whole.
    Color land{0, 0, 0, 1};
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const Color c = p.At(int(frame.min.x + frame.width() * 0.2f) + dx, int(frame.min.y + frame.height() * 0.8f) + dy);
            land = {land.r + c.r / 81, land.g + c.g / 81, land.b + c.b / 81, 1};
        }
    EXPECT_GT(land.g, land.b + 0.05f) << "grass on the island";
    const Rect taken = RectOf(map + "/ListSpawnPosition/Spawn 3");
    const Color red = p.At(int(taken.min.x + 4), int(taken.center().y));
    EXPECT_GT(red.r, red.g + 0.3f) << "a taken spot's marker";
}

INSTANTIATE_TEST_SUITE_P(Scenes, HudScreenshot, ::testing::Values("OfflineGameplay", "BattleRoyale", "Deathmatch"));

} // namespace
} // namespace bf::test
