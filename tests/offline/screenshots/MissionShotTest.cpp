// Each offline mission and each boss skill drawn by the game in a window (the X display,
// or SDL's offscreen driver), through the local player's own camera. Set
// BOXFIRE_SHOT_DIR to keep the pictures for a look.
#include <cmath>

#include <gtest/gtest.h>

#include "character/Player.h"
#include "match/GameManager.h"
#include "offline/Enemy.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/store/KeyValueStore.h"
#include "support/WindowedGame.h"

namespace bf::test {
namespace {

using G = GameManager;
constexpr float kFrame = 0.1f; // long frames: each one is drawn

class OfflineShots : public WindowedGame<::testing::Test> {
protected:
    OfflineShots() : WindowedGame("offline", 2) {}

    void SetUp() override { OpenWindow(); }

    G& Play(const char* mode, int level) {
        auto* store = engine->Get<KeyValueStore>();
        store->SetString("OfflineMode", mode);
        store->SetInt("Level", level);
        engine->LoadScene("OfflineGameplay");
        engine->StepSeconds(2, kFrame); // the player is in, past the fade-in
        player = dynamic_cast<Player*>(G::Instance->mainPlayer.Get());
        EXPECT_TRUE(player);
        return *G::Instance;
    }
    // The shot stages its own enemies: the level's waves stop and its zombies go.
    void StopWaves() {
        G::Instance->StopAllCoroutines();
        for (Enemy* e : engine->FindObjectsOfType<Enemy>())
            engine->DestroyImmediate(&e->gameObject());
    }
    // The player `back` units from `at` on the mesh, facing it; the camera settles.
    void Face(Vector3 at, float back) {
        Vector3 from = player->transform().position();
        Vector3 dir = at - from;
        dir.y = 0;
        dir = glm::normalize(dir);
        Vector3 stand = at - dir * back;
        engine->Get<NavMesh>()->SamplePosition(stand, 3, stand);
        player->transform().SetPosition(stand);
        player->GetComponent<Rigidbody>()->MovePosition(stand);
        player->rotY = glm::degrees(std::atan2(at.x - stand.x, at.z - stand.z));
        player->maxHp = player->hp = 1e6f;
        engine->StepSeconds(0.5f, kFrame);
    }
    Vector3 Ahead(float distance) const {
        return player->transform().position() + player->transform().forward() * distance;
    }
    Enemy* Place(const char* name, Vector3 at) {
        engine->Get<NavMesh>()->SamplePosition(at, 3, at);
        GameObject* go = engine->Instantiate(name, at, Quat::LookRotation(player->transform().position() - at));
        engine->StepFrames(1);
        return go->GetComponent<Enemy>();
    }
    // `at` is drawn in the picture: on screen and in front of the camera.
    bool InView(Vector3 at) const {
        const Vector3 p = G::Instance->mainCamera->WorldToScreenPoint(at);
        return p.z > 0 && p.x > 0 && p.y > 0 && p.x < static_cast<float>(renderer->screenWidth()) &&
               p.y < static_cast<float>(renderer->screenHeight());
    }

    Player* player = nullptr;
};

TEST_F(OfflineShots, EachMissionWithItsObjectiveZombiesAndABoss) {
    struct Row {
        const char* mode;
        int level;
        const char* name;
        int group; // child of the map root that holds the objective; -1: none
        int child; // the objective's child in its group (spawners: their portal)
    };
    const Row rows[] = {{"Level", 0, "killall", -1, 0}, {"Level", 1, "rescue", 1, -1}, {"Level", 2, "protect", 0, -1},
                        {"Level", 3, "destroy", 2, 1}, {"Survival", 0, "survival", -1, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        G& match = Play(r.mode, r.level);
        ASSERT_TRUE(player);
        StopWaves();
        GameObject* root = match.listMap[std::string(r.mode) == "Survival" ? 6 : static_cast<size_t>(r.level)].Get();
        Vector3 focus = Ahead(10);
        if (r.group >= 0) {
            GameObject* objective = r.child < 0 ? ChildAt(root, r.group, 0) : ChildAt(root, r.group, 0, r.child);
            ASSERT_TRUE(objective);
            focus = objective->transform().position();
        }
        Face(focus, 9);
        const Vector3 side = glm::cross(player->transform().forward(), Vector3(0, 1, 0));
        Enemy* boss = Place(r.level == 2 ? "Boss6" : "Boss3", Ahead(6) + side * 3.0f);
        for (float x : {-3.0f, -1.5f})
            Place("Zombie1", Ahead(5) + side * x);
        boss->sp = 100; // its skill shows in the picture
        engine->StepSeconds(1.4f, kFrame);
        EXPECT_TRUE(InView(boss->transform().position() + Vector3(0, 1.5f, 0)));
        EXPECT_TRUE(InView(focus + Vector3(0, 1, 0)));
        const Picture shot = Shot(r.name);
        EXPECT_GT(shot.width, 1);
    }
}

TEST_F(OfflineShots, EachBossSkillInAction) {
    struct Row {
        const char* name;
        float distance;
        float after; // seconds after the full bar
    };
    const Row rows[] = {{"Boss1", 7, 0.35f}, {"Boss2", 14, 2.4f}, {"Boss3", 6, 1.4f},
                        {"Boss4", 6, 1.6f}, {"Boss5", 7, 2.0f}, {"Boss6", 6, 1.0f}};
    Play("Level", 0);
    ASSERT_TRUE(player);
    StopWaves();
    Face(Ahead(10), 0.1f);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Enemy* boss = Place(r.name, Ahead(r.distance));
        boss->damageAttack = 0;
        const Picture before = Shot(std::string(r.name) + "-before");
        boss->sp = 100;
        engine->StepSeconds(r.after, kFrame);
        EXPECT_TRUE(boss->status == Enemy::Status::Skill || boss->isActiveRun || boss->isDisableEffect)
            << "caught in its skill";
        const Picture during = Shot(r.name);
        EXPECT_GT(during.Difference(before), 0.002) << "the skill shows";
        engine->DestroyImmediate(&boss->gameObject());
        for (Enemy* e : engine->FindObjectsOfType<Enemy>())
            engine->DestroyImmediate(&e->gameObject());
        engine->StepSeconds(2, kFrame); // strikes and effects die away
    }
}

} // namespace
} // namespace bf::test
