// The flame's contact volume and the aim line's automatic fire, on real guns held by real
// characters in the offline gameplay scene, and what the automation driver reads of them
// and of the projectiles.
#include <nlohmann/json.hpp>

#include "GunScene.h"
#include "support/DriverFields.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "weapons/FlameCollision.h"
#include "weapons/Laser.h"
#include "weapons/ProjectileScript.h"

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


using nlohmann::json;

// Real shots of a rifle, a launcher and a flame gun, and an aim line resting on an enemy,
// read back through the driver's `objects`: the kind, damage, weapon and shooter's team of
// each projectile and of the flame, and the aim line's fire signal.
TEST_F(FlameLaserTest, TheDriverReadsTheShotsTheFlameAndTheAimLine) {
    Driver driver(*engine);
    auto fields = [&](const char* type, std::string_view under = {}) {
        json found = ActiveFields(driver, type, under);
        EXPECT_TRUE(found.is_object()) << "no active " << type;
        return found;
    };
    player->idTeam = 1; // neither the default team nor the unknown shooter's -1
    Prefs::Set(key::AutoFire, false);
    struct Row {
        int weapon;
        const char* type;
    };
    for (Row r : {Row{0, "ExplodingProjectile"}, Row{16, "ProjectileScript"}, Row{19, "FlameCollision"}}) {
        SCOPED_TRACE(r.type);
        Gun* gun = Hold(r.weapon);
        gun->OnPointerDownFire();
        engine->StepFrames(1);
        const json shot = fields(r.type);
        gun->OnPointerUpFire();
        if (r.type != std::string_view("FlameCollision")) {
            EXPECT_EQ(shot["kind"], emitter->bombType);
        }
        EXPECT_FLOAT_EQ(shot["damage"].get<float>(), gun->damage);
        EXPECT_GT(gun->damage, 0);
        EXPECT_EQ(shot["idGun"], r.weapon);
        EXPECT_EQ(shot["idTeamShooter"], 1);
        engine->StepSeconds(0.5f);
    }

    Gun* gun = Hold(0);
    const std::string mine = player->gameObject().name() + "/";
    EXPECT_EQ(fields("Laser", mine)["isAutoFire"], false);
    Prefs::Set(key::AutoFire, true);
    PutAhead(Target(2), gun->laser->transform(), 2.5f);
    engine->StepFrames(8);
    const json aim = fields("Laser", mine);
    EXPECT_EQ(aim["isAutoFire"], true);
    EXPECT_GT(aim["timeAutoFire"].get<float>(), Laser::kSettle);
}

} // namespace
} // namespace bf::test
