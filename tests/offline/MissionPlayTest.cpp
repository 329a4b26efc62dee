// Whole missions played by a scripted local player: it walks the navigation mesh and
// fires at the nearest live enemy (or portal) in range. Its shots go through the hit
// rules the weapons apply (Enemy::HandleHit, Portal::HandleHit).
#include <functional>

#include "OfflineGame.h"
#include "character/Player.h"
#include "offline/Cage.h"
#include "offline/Captive.h"
#include "offline/Portal.h"
#include "offline/ProtectObject.h"
#include "platform/nav/NavMesh.h"

namespace bf::test {
namespace {

constexpr float kFrame = 1.0f / 30;

struct ScriptedPlayer {
    OfflineGame& game;
    Player* player = nullptr;
    static constexpr float kSpeed = 5, kRange = 18, kShotDamage = 40, kShotInterval = 0.1f;
    float sinceShot = 0;

    explicit ScriptedPlayer(OfflineGame& g) : game(g) {
        g.engine->StepSeconds(1, kFrame);
        player = dynamic_cast<Player*>(g.match().mainPlayer.Get());
    }
    Vector3 position() const { return player->transform().position(); }

    // One frame: a shot at the nearest live enemy in range, if the gun is ready.
    void Fire() {
        sinceShot += kFrame;
        if (sinceShot < kShotInterval)
            return;
        Enemy* nearest = nullptr;
        float best = kRange;
        for (Enemy* e : game.Enemies())
            if (float d = Vec3::Distance(e->transform().position(), position()); d < best) {
                best = d;
                nearest = e;
            }
        if (nearest) {
            nearest->HandleHit(kShotDamage);
            sinceShot = 0;
        }
    }
    void Step() {
        Fire();
        game.engine->StepSeconds(kFrame, kFrame);
    }
    // Walks the mesh toward `to` (and on into it, for a solid), firing as it goes, until
    // `done` holds; false when `timeout` seconds passed first or the match ended.
    bool WalkUntil(Vector3 to, const std::function<bool()>& done, float timeout = 60) {
        std::vector<Vector3> corners;
        game.engine->Get<NavMesh>()->CalculatePath(position(), to, corners);
        corners.push_back(to);
        size_t next = 0;
        for (float t = 0; t < timeout; t += kFrame) {
            if (done())
                return true;
            if (game.match().statusGame == G::StatusGame::End)
                return false;
            while (next + 1 < corners.size() && Vec3::Distance(position(), corners[next]) < 0.3f)
                ++next;
            Vector3 step = corners[next] - position();
            step.y = 0;
            const float length = glm::length(step);
            if (length > 0.01f) {
                const Vector3 along = step / length * std::min(length, kSpeed * kFrame);
                player->transform().SetRotation(Quat::LookRotation(step));
                OfflineGame::Teleport(*player, position() + along);
            }
            Step();
        }
        return done();
    }
    bool WaitUntil(const std::function<bool()>& done, float timeout) {
        for (float t = 0; t < timeout; t += kFrame) {
            if (done())
                return true;
            Step();
        }
        return done();
    }
};

TEST(MissionPlay, AScriptedPlayerOpensTheCageAndLeadsTheCaptiveToTheHelicopter) {
    OfflineGame game;
    G& match = game.Start("Level", 1);
    ScriptedPlayer me(game);
    ASSERT_TRUE(me.player);
    ASSERT_EQ(match.typeOffline, G::TypeOffline::Rescue);
    GameObject* captiveObject = ChildAt(match.listMap[1].Get(), 1, 0);
    Captive* captive = captiveObject->GetComponent<Captive>();
    const Vector3 cage = ChildAt(captiveObject, 1)->transform().position();
    ASSERT_TRUE(me.WalkUntil(cage, [&] { return !captive->isArrested; })) << "the cage opens at the bump";

    GameObject* heli = game.engine->FindWithTag("Helicopter");
    ASSERT_TRUE(heli);
    const Vector3 centre = heli->transform().position();
    Vector3 beside = centre + glm::normalize(Vector3(-centre.x, 0, -centre.z)) * 3.5f;
    beside.y = 0;
    EXPECT_TRUE(me.WalkUntil(beside, [&] { return Vec3::Distance(me.position(), beside) < 0.5f; }));
    EXPECT_TRUE(me.WaitUntil([&] { return captive->isDisable; }, 60)) << "the captive followed into the volume";
    EXPECT_EQ(match.countRescue, 1);
    EXPECT_EQ(match.statusGame, G::StatusGame::End);
    EXPECT_TRUE(match.isOfflineWin) << "the last captive wins at once, zombies or not";
    EXPECT_FALSE(me.player->isDeath);
}

TEST(MissionPlay, AScriptedPlayerDestroysThePortalAndWins) {
    OfflineGame game;
    G& match = game.Start("Level", 3);
    ScriptedPlayer me(game);
    ASSERT_TRUE(me.player);
    ASSERT_EQ(match.listPortal.size(), 1u);
    Ref<Portal> portal = match.listPortal[0]->GetComponent<Portal>();
    const Vector3 at = portal->transform().position();
    Vector3 front = portal->transform().parent()->GetChild(2)->position(); // its spawn point, on the mesh
    // Up to the portal, then shots at it between shots at the zombies it and the level send.
    ASSERT_TRUE(me.WalkUntil(front, [&] { return Vec3::Distance(me.position(), at) < 10; }));
    const int moneyBefore = match.money;
    const bool won = me.WaitUntil(
        [&] {
            if (portal && !portal->isDestroy && game.Enemies().empty() && me.sinceShot >= ScriptedPlayer::kShotInterval) {
                portal->HandleHit(ScriptedPlayer::kShotDamage);
                me.sinceShot = 0;
            }
            return match.statusGame == G::StatusGame::End;
        },
        240);
    ASSERT_TRUE(won);
    EXPECT_TRUE(match.isOfflineWin);
    EXPECT_EQ(match.portalKilled, 1);
    EXPECT_GE(match.money - moneyBefore, 50);
    game.engine->StepSeconds(1.6f, kFrame);
    EXPECT_FALSE(portal) << "gone 1.5 s after its fall";
}

TEST(MissionPlay, AProtectLevelIsLostWhenTheZombiesWreckTheObject) {
    OfflineGame game;
    G& match = game.Start("Level", 2);
    ScriptedPlayer me(game);
    ASSERT_TRUE(me.player);
    me.player->maxHp = me.player->hp = 1e6f; // stands by, unhurt, and does not fire
    ASSERT_EQ(match.listProtectObject.size(), 1u);
    ProtectObject* object = match.listProtectObject[0]->GetComponent<ProtectObject>();
    for (float t = 0; t < 400 && match.statusGame != G::StatusGame::End; t += 0.1f)
        game.engine->StepSeconds(0.1f, kFrame);
    EXPECT_EQ(match.statusGame, G::StatusGame::End);
    EXPECT_FALSE(match.isOfflineWin);
    EXPECT_TRUE(object->isDestroy);
    EXPECT_LT(match.zombieKilled, match.maxZombie);
}

TEST(MissionPlay, ThePlayersDeathLosesEveryMission) {
    const std::pair<const char*, int> rows[] = {{"Level", 0}, {"Level", 1}, {"Level", 2}, {"Level", 3}, {"Survival", 0}};
    for (auto [mode, level] : rows) {
        SCOPED_TRACE(std::string(mode) + " " + std::to_string(level));
        OfflineGame game;
        G& match = game.Start(mode, level);
        ScriptedPlayer me(game);
        ASSERT_TRUE(me.player);
        me.player->isImmortal = false;
        me.player->TakeHit(1e6f, nullptr, 0, false);
        game.engine->StepFrames(2);
        EXPECT_EQ(match.statusGame, G::StatusGame::End);
        EXPECT_FALSE(match.isOfflineWin);
    }
}

} // namespace
} // namespace bf::test
