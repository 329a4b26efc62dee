// Whole missions played by a scripted local player with the HUD's real sticks: the move
// stick carries it along a navigation path, the look stick turns it toward the portal it
// was sent to or the nearest live enemy in range, and automatic fire shoots the gun
// in hand once the aim line rests on one; the second gun is taken when the first is dry.
#include <cmath>
#include <functional>

#include "OfflineGame.h"
#include "character/Player.h"
#include "offline/Cage.h"
#include "offline/Captive.h"
#include "offline/Portal.h"
#include "offline/ProtectObject.h"
#include "platform/nav/NavMesh.h"
#include "weapons/Gun.h"
#include "weapons/Laser.h"

namespace bf::test {
namespace {

constexpr float kFrame = 1.0f / 30;

struct ScriptedPlayer {
    OfflineGame& game;
    Player* player = nullptr;
    Joystick *move = nullptr, *look = nullptr;
    Ref<Portal> portal; // shot at before any enemy, once in range
    Ref<Enemy> locked;  // the enemy under fire
    static constexpr float kRange = 18;
    static constexpr int kMoveFinger = 1, kLookFinger = 2;
    bool second = false;

    explicit ScriptedPlayer(OfflineGame& g) : game(g) {
        g.engine->StepSeconds(1, kFrame);
        player = dynamic_cast<Player*>(g.match().mainPlayer.Get());
        move = g.match().joystickMovement.Get();
        look = g.match().joystickRoateCamera.Get();
    }
    Vector3 position() const { return player->transform().position(); }

    // Where to aim: the portal it was sent to, once in range; else the enemy it aimed at
    // while that lives and stays in range, else the nearest live one in range; none is 0.
    Vector3 Aim() {
        auto inRange = [&](Component* c) { return Vec3::Distance(c->transform().position(), position()) < kRange; };
        if (portal && !portal->isDestroy && inRange(portal.Get()))
            return portal->transform().position() - position();
        if (!locked || locked->isDeath || !inRange(locked.Get())) {
            locked = nullptr;
            float nearest = kRange;
            for (Enemy* e : game.Enemies())
                if (float d = Vec3::Distance(e->transform().position(), position()); d < nearest) {
                    nearest = d;
                    locked = e;
                }
        }
        return locked ? locked->transform().position() - position() : Vector3(0);
    }
    // One frame of the thumbs: walk along `walk` (a world direction; zero stands), face
    // the aim (or the way it walks), and step.
    void Step(Vector3 walk = Vector3(0)) {
        // The aim line leaves the gun, off to the side of the body: it is what must turn
        // onto the target.
        float error = 0;
        if (Vector3 target = Aim(); glm::length(target) > 0.01f && player->currentGun && player->currentGun->laser) {
            const Transform& line = player->currentGun->laser->transform();
            const Vector3 to = position() + target - line.position(), along = line.forward();
            error = std::remainder(glm::degrees(std::atan2(to.x, to.z) - std::atan2(along.x, along.z)), 360.0f);
        } else if (glm::length(walk) > 0.01f) {
            error = std::remainder(glm::degrees(std::atan2(walk.x, walk.z)) - player->rotY, 360.0f);
        }
        // Half the error a frame at most: full tilt turns rotationSpeedX degrees a second.
        game.Hold(look, std::clamp(error / (2 * player->rotationSpeedX * kFrame), -1.0f, 1.0f), 0, kLookFinger);
        if (glm::length(walk) > 0.01f) {
            const Vector3 local =
                glm::inverse(glm::angleAxis(glm::radians(player->rotY), Vector3(0, 1, 0))) * glm::normalize(walk);
            game.Hold(move, local.x, local.z, kMoveFinger);
        } else if (move->isPressed()) {
            game.Release(move, kMoveFinger);
        }
        if (!second && player->currentGun && player->currentGun->currentAmmo == 0 &&
            player->currentGun->maxAmmo == 0) {
            game.Tap("Canvas/Weapon2");
            second = true;
        }
        game.engine->StepSeconds(kFrame, kFrame);
    }
    // Walks the mesh toward `to` (and on into it, for a solid), shooting as it goes, until
    // `done` holds; false when `timeout` seconds passed first or the match ended. The path
    // is planned again every few seconds, as shoves and corners put the body off it.
    bool WalkUntil(Vector3 to, const std::function<bool()>& done, float timeout = 90) {
        std::vector<Vector3> corners;
        size_t next = 0;
        for (float t = 0, planned = -1e9f; t < timeout; t += kFrame) {
            if (done())
                return true;
            if (game.match().statusGame == G::StatusGame::End)
                return false;
            if (t - planned > 2) {
                corners.clear();
                game.engine->Get<NavMesh>()->CalculatePath(position(), to, corners);
                corners.push_back(to);
                next = 0;
                planned = t;
            }
            while (next + 1 < corners.size() && Vec3::Distance(position(), corners[next]) < 0.5f)
                ++next;
            Vector3 step = corners[next] - position();
            step.y = 0;
            Step(glm::length(step) > 0.2f ? step : Vector3(0));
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
    G& match = game.StartFromMenu("Level", 1);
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
    G& match = game.StartFromMenu("Level", 3);
    ScriptedPlayer me(game);
    ASSERT_TRUE(me.player);
    ASSERT_EQ(match.listPortal.size(), 1u);
    Ref<Portal> portal = match.listPortal[0]->GetComponent<Portal>();
    const Vector3 at = portal->transform().position();
    Vector3 front = portal->transform().parent()->GetChild(2)->position(); // its spawn point, on the mesh
    me.portal = portal;
    // Sturdy: the level's eleven enemies mob a player who stands and shoots the portal.
    me.player->maxHp = me.player->hp = 1e6f;
    // Up to the portal, shooting the zombies on the way, then it stands and shoots the portal.
    ASSERT_TRUE(me.WalkUntil(front, [&] { return Vec3::Distance(me.position(), at) < 10; }));
    const int moneyBefore = match.money;
    const bool won = me.WaitUntil([&] { return match.statusGame == G::StatusGame::End; }, 240);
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
