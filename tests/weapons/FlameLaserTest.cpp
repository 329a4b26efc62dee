// The flame's contact volume and the aim line's automatic fire, on real guns held by real
// characters in the offline gameplay scene.
#include "GunScene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "weapons/FlameCollision.h"
#include "weapons/Laser.h"

namespace bf::test {
namespace {

struct FlameLaserTest : GunScene {
    void SetUp() override { OpenWithPlayer(); }

    Player* Target(int team) {
        Player* p = Spawn({0, 0, -30}, team, "Bot");
        engine->StepFrames(2);
        p->isImmortal = false;
        p->onceTimeImmortal = false;
        p->GetComponent<Rigidbody>()->SetIsKinematic(true); // held where the test puts it
        return p;
    }
    static Vector3 BodyCentre(Player* p) {
        for (Transform* box : p->listBodyCollider->transform().children())
            if (box->gameObject().tag() == "Body")
                return box->TransformPoint(box->gameObject().GetComponent<Collider>()->center());
        return {};
    }
    // Puts `p`'s body box `distance` ahead of `point` along its forward.
    void PutAhead(Player* p, const Transform& point, float distance) {
        const Vector3 offset = BodyCentre(p) - p->transform().position();
        p->transform().SetPosition(point.position() + point.forward() * distance - offset);
        engine->StepFrames(1);
    }
};

// Held on one enemy, the flame ticks each time its timer passes 0.25 s: 13 physics steps
// of 0.02 s. A teammate or a protected character in the same flame never ticks.
TEST_F(FlameLaserTest, AFlameTicksEveryQuarterSecondOnEnemiesOnly) {
    struct Row {
        const char* who;
        int team;
        bool immortal;
        bool ticks;
    } rows[] = {{"enemy", 1, false, true}, {"teammate", 0, false, false}, {"protected", 1, true, false}};
    Gun* gun = Hold(19);
    for (const Row& row : rows) {
        Player* victim = Target(row.team == 0 ? player->idTeam : row.team);
        victim->isImmortal = row.immortal;
        PutAhead(victim, gun->flameThrowerVFX->transform(), 1.5f);
        gun->OnPointerDownFire();
        std::vector<double> ticks;
        float hp = victim->hp;
        for (int frame = 0; frame < 144; ++frame) { // 1.2 s
            engine->StepFrames(1);
            if (victim->hp != hp)
                ticks.push_back(engine->time().time);
            hp = victim->hp;
        }
        gun->OnPointerUpFire();
        engine->StepSeconds(0.3f);
        if (!row.ticks) {
            EXPECT_TRUE(ticks.empty()) << row.who;
        } else {
            ASSERT_GE(ticks.size(), 3u) << row.who;
            for (size_t i = 1; i < ticks.size(); ++i)
                EXPECT_NEAR(ticks[i] - ticks[i - 1], 0.26, 0.011) << row.who;
            EXPECT_FLOAT_EQ(gun->flameCollision->damage, gun->damage);
        }
        engine->DestroyImmediate(&victim->gameObject());
    }
}

// A bot's flame, once lit, burns 0.75 s however short its fire signal was.
TEST_F(FlameLaserTest, ABotsOneFrameAutoFireStillFlamesThreeQuartersOfASecond) {
    Player* bot = Target(1);
    if (bot->gun1)
        engine->DestroyImmediate(&bot->gun1->gameObject());
    bot->CreateGun(bot->gun1, 19, false, 0, 0);
    bot->SetupGun(bot->currentGun, 0);
    Gun* gun = bot->gun1.Get();
    engine->StepFrames(2);
    gun->laser->isAutoFire = true;
    engine->StepFrames(1);
    gun->laser->isAutoFire = false;
    ASSERT_TRUE(gun->flameThrowerVFX->activeSelf());
    engine->StepSeconds(0.7f);
    EXPECT_TRUE(gun->flameThrowerVFX->activeSelf()) << "still burning at 0.7 s";
    engine->StepSeconds(0.2f);
    EXPECT_FALSE(gun->flameThrowerVFX->activeSelf()) << "out soon after 0.75 s";
    EXPECT_TRUE(gun->laser->lr && !gun->laser->lr->enabled()) << "a bot's line is not shown";
}

// With automatic fire on, the rifle starts firing once its ray has rested 0.04 s on an
// enemy's body, keeps the signal when the ray moves on to a teammate, and stops when it
// rests on anything else. With automatic fire off the same aim never fires by itself.
TEST_F(FlameLaserTest, AutoFireFollowsTheAimLine) {
    Gun* gun = Hold(0);
    Laser* laser = gun->laser.Get();
    ASSERT_TRUE(laser);
    Player* enemy = Target(1);
    Player* mate = Target(player->idTeam);
    const Transform& point = laser->transform();

    Prefs::Set(key::AutoFire, false);
    PutAhead(enemy, point, 2.5f);
    engine->StepSeconds(1);
    EXPECT_FALSE(laser->isAutoFire);
    EXPECT_EQ(emitter->shotsFired, 0) << "off, the aim never fires by itself";
    EXPECT_TRUE(laser->lr->enabled());
    EXPECT_NEAR(Vec3::Distance(laser->lr->GetPosition(1), laser->hit.point), 0, 1e-4f) << "the line ends on the hit";

    Prefs::Set(key::AutoFire, true);
    engine->StepFrames(3); // 0.025 s on the enemy
    EXPECT_FALSE(laser->isAutoFire);
    EXPECT_EQ(emitter->shotsFired, 0);
    engine->StepFrames(4);
    EXPECT_TRUE(laser->isAutoFire);
    EXPECT_EQ(emitter->shotsFired, 1);

    engine->DestroyImmediate(&enemy->gameObject());
    PutAhead(mate, point, 2);
    engine->StepFrames(3);
    EXPECT_TRUE(laser->isAutoFire) << "a teammate keeps the last signal";

    engine->DestroyImmediate(&mate->gameObject());
    GameObject* wall = engine->CreateGameObject("Wall");
    wall->transform().SetPosition(point.position() + point.forward() * 3.0f);
    wall->AddComponent<BoxCollider>()->SetSize({4, 4, 0.2f});
    engine->StepFrames(3);
    EXPECT_FALSE(laser->isAutoFire);
    const int shots = emitter->shotsFired;
    engine->StepSeconds(0.5f);
    EXPECT_EQ(emitter->shotsFired, shots) << "the shooting stopped";
}

} // namespace
} // namespace bf::test
