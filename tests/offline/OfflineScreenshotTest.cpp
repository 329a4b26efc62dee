// A numbered level drawn in a window (the X display, or SDL's offscreen driver): zombies
// and the boss walking up to the local player, each with its name and bars over its head.
// Set BOXFIRE_SHOT_DIR to keep the picture for a look.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "character/Player.h"
#include "match/GameManager.h"
#include "offline/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/RectTransform.h"
#include "support/WindowedGame.h"

namespace bf::test {
namespace {

class OfflineScreenshot : public WindowedGame<::testing::Test> {
protected:
    static constexpr float kFrame = 0.1f; // every frame is drawn: few and long ones
    OfflineScreenshot() : WindowedGame("offline") {}

    std::vector<Enemy*> Alive() {
        std::vector<Enemy*> alive;
        for (Enemy* e : engine->FindObjectsOfType<Enemy>())
            if (!e->isDeath && e->maxTimeAttack > 0) // past its first frame
                alive.push_back(e);
        return alive;
    }
};

TEST_F(OfflineScreenshot, ALevelWithZombiesAndABossInViewBarsOverTheirHeads) {
    OpenWindow();
    if (IsSkipped())
        return;
    engine->Get<KeyValueStore>()->SetString("OfflineMode", "Level");
    engine->Get<KeyValueStore>()->SetInt("Level", 0);
    engine->LoadScene("OfflineGameplay");
    engine->StepSeconds(4.5f, kFrame); // the first wave of five is out
    // Four kills start the second wave, whose second zombie comes with the boss.
    for (int kill = 0; kill < 4; ++kill) {
        std::vector<Enemy*> alive = Alive();
        ASSERT_FALSE(alive.empty());
        alive.front()->HandleHit(alive.front()->hp + 1);
        engine->StepFrames(1);
    }
    engine->StepSeconds(1.5f, kFrame);
    GameManager& match = *GameManager::Instance;
    ASSERT_TRUE(match.mainPlayer);
    auto& player = static_cast<Player&>(*match.mainPlayer);
    Enemy* boss = nullptr;
    for (Enemy* e : Alive())
        if (e->IsBoss())
            boss = e;
    ASSERT_TRUE(boss) << "the boss came";

    // The player turns to face the boss while everyone walks up.
    for (float t = 0; t < 30; t += 0.25f) {
        const Vector3 to = boss->transform().position() - player.transform().position();
        player.rotY = std::atan2(to.x, to.z) * Mathf::Rad2Deg;
        if (Vec3::Magnitude(Vector3{to.x, 0, to.z}) < 9)
            break;
        engine->StepSeconds(0.25f, kFrame);
    }
    engine->StepFrames(2);
    ASSERT_FALSE(player.isDeath);
    const Picture shot = Shot("level");
    ASSERT_EQ(shot.width, 1280);

    // The boss and zombies in view, each with its red health bar over its head.
    Camera& camera = *match.mainCamera;
    auto barShown = [&](Enemy* e) {
        const Vector3 at = camera.WorldToScreenPoint(e->hpBar->transform().position());
        if (at.z <= 0 || at.x < 20 || at.x > shot.width - 20 || at.y < 20 || at.y > shot.height - 20)
            return false;
        for (int dx = -6; dx <= 6; dx += 3)
            for (int dy = -3; dy <= 3; dy += 3) {
                const Color c = shot.At(int(at.x) + dx, int(at.y) + dy);
                if (c.r > c.g + 0.3f && c.r > c.b + 0.3f)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(barShown(boss));
    int zombies = 0;
    for (Enemy* e : Alive())
        zombies += !e->IsBoss() && barShown(e);
    EXPECT_GE(zombies, 2);
}

} // namespace
} // namespace bf::test
