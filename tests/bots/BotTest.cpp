// Bot brains on the real "Bot" template in the real gameplay scenes, on the master of a
// room of its own, with a fixed seed: the level draw, the weapon overrides, the goal and
// its searches, the zone, the wander points and the empty-list rule.
#include <functional>

#include <nlohmann/json.hpp>

#include "bots/AI.h"
#include "character/Player.h"
#include "driver/Driver.h"
#include "match/ForceFieldEffect.h"
#include "match/MatchScene.h"
#include "network/NetworkTemplates.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "weapons/Gun.h"
#include "weapons/ParentGunItem.h"

namespace bf::test {
namespace {

struct BotScene {
    MatchScene game;
    G* match = nullptr;

    // A deathmatch without its room manager (no map, no local character, no top-up bots);
    // a battle royale that keeps searching for players.
    explicit BotScene(const char* scene) {
        game.JoinLocalRoom();
        match = &game.Open(scene);
        if (match->modeGame == G::ModeGame::Deathmatch)
            StandInRoomSetup::ReplaceIn(engine());
        match->maxTimeWaitingForPlayer = 1e6f;
    }
    Engine& engine() { return *game.engine; }
    NetworkClient& client() { return *engine().Get<NetworkClient>(); }

    AI* Bot(Vector3 at, int team) {
        GameObject* go = client().InstantiateRoomObject("Bot", at, Quat::identity);
        auto* ai = go->GetComponent<AI>();
        ai->player->idTeam = team;
        return ai;
    }
    // A bot that stands still: its brain and agent are off.
    Player* Dummy(Vector3 at, int team) {
        AI* ai = Bot(at, team);
        ai->SetEnabled(false);
        ai->agent->SetEnabled(false);
        return ai->player.Get();
    }
    // Weapon `id` in the bot's hand, loaded, in place of the starting weapon in hand.
    Gun* Arm(AI* ai, int id) {
        engine().StepFrames(2); // the character takes its starting weapons on its first frame
        const std::string name = NetworkTemplates::Of(engine()).GunTemplate(id);
        GameObject* go = client().InstantiateRoomObject(name, Vec3::zero, Quat::identity);
        go->transform().SetParent(ai->transform().Find("Figure"), false);
        auto* gun = go->GetComponent<Gun>();
        Player& player = *ai->player;
        if (player.currentGun)
            player.currentGun->gameObject().SetActive(false);
        player.currentGun = gun;
        gun->currentAmmo = 30; // loaded: a gun without ammunition sends a bot for another
        gun->maxAmmo = 90;
        return gun;
    }
    // Points along +x from a land point where the navigation mesh lies under every one,
    // so that agents placed there stay where they were put.
    Vector3 OpenGround(float length) {
        NavMesh& nav = *engine().Get<NavMesh>();
        MatchNetworkManager* rooms = MatchNetworkManager::Instance;
        Transform* points = rooms && rooms->listSpawnPlayer ? &rooms->listSpawnPlayer->transform() : nullptr;
        for (int i = 0; points && i < points->childCount(); ++i) {
            const Vector3 base = points->GetChild(i)->position();
            bool clear = true;
            for (float x = 0; x <= length && clear; x += 1) {
                Vector3 on;
                clear = nav.SamplePosition(base + Vector3{x, 0, 0}, 0.5f, on) &&
                        Vec3::Distance(Vector3{on.x, 0, on.z}, base + Vector3{x, 0, 0}) < 0.3f;
            }
            if (clear)
                return base;
        }
        ADD_FAILURE() << "no open ground " << length << " long";
        return Vec3::zero;
    }
    void Seconds(float s) { engine().StepSeconds(s, 1.0f / 60); }
};

// A deathmatch draws only levels 3 to 6 (2..5), a battle royale any of the six.
TEST(Bots, DeathmatchLevelsAreTwoToFive) {
    for (const char* scene : {"Deathmatch", "BattleRoyale"}) {
        BotScene s(scene);
        std::vector<int> levels(6, 0);
        for (int i = 0; i < 40; ++i) {
            AI* ai = s.Bot({float(i), 0, 0}, i % 2);
            s.engine().StepFrames(1);
            ++levels[static_cast<size_t>(ai->level)];
            const auto& row = AI::kLevels[static_cast<size_t>(ai->level)];
            EXPECT_FLOAT_EQ(ai->radiusPassive, row.radiusPassive);
            s.engine().DestroyImmediate(&ai->gameObject());
        }
        const bool deathmatch = std::string(scene) == "Deathmatch";
        EXPECT_EQ(levels[0] + levels[1] == 0, deathmatch) << scene;
        for (int l = 2; l < 6; ++l)
            EXPECT_GT(levels[static_cast<size_t>(l)], 0) << scene << " level " << l;
    }
}

// One battle royale island, one case after another, each with its own bots.
TEST(Bots, BattleRoyaleDecisions) {
    BotScene s("BattleRoyale");
    const Vector3 base = s.OpenGround(30);
    {
        AI* early = s.Bot(base, 1);
        s.engine().StepFrames(3);
        EXPECT_EQ(early->priorityHandle, AI::PriorityHandle::Priority2) << "no zone yet: inside";
        s.engine().DestroyImmediate(&early->gameObject());
    }
    GameObject* zoneObject = s.client().InstantiateRoomObject("ForceField", base + Vector3{0, -40, 0}, Quat::identity);
    auto* zone = zoneObject->GetComponent<ForceFieldEffect>();
    s.engine().StepFrames(2);
    ASSERT_EQ(s.match->forceField.Get(), zone);

    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"weapon 19 attacks from 14 and may fire after 0.04 s",
         [&] {
             AI* ai = s.Bot(base, 1);
             ai->runningSpeed = ai->walkingSpeed = 0; // it decides, but stays where it is
             s.Arm(ai, 19);
             Player* far = s.Dummy(base + Vector3{17, 0, 0}, 2);
             s.Seconds(2.2f); // the controller's list refresh, then the search
             EXPECT_FLOAT_EQ(ai->radiusAttack, 14);
             EXPECT_FLOAT_EQ(ai->maxTimeFire, 0.04f);
             EXPECT_EQ(ai->target.Get(), &far->gameObject());
             EXPECT_FALSE(ai->isAttack) << "17 away: it chases";
             far->transform().SetPosition(base + Vector3{12, 0, 0});
             s.engine().StepFrames(2);
             EXPECT_TRUE(ai->isAttack) << "12 away: it attacks";
             s.engine().StepFrames(8);
             EXPECT_TRUE(ai->isFire) << "past 0.04 s facing the target";
         }},
        {"a flashlight sends the bot for a ground gun, which it picks up at the next search; so does an empty gun",
         [&] {
             AI* ai = s.Bot(base, 1);
             s.Dummy(base + Vector3{20, 0, 0}, 2); // an enemy it leaves alone meanwhile
             Ref<GameObject> item = s.client().InstantiateRoomObject("GunItem/AssaultRifle", base + Vector3{6, 0, 0},
                                                                     Quat::identity);
             s.Seconds(1.2f);
             ASSERT_TRUE(ai->player->currentGun);
             EXPECT_TRUE(ai->player->currentGun->IsFlashlight()) << "a battle royale starts with the flashlight";
             EXPECT_EQ(ai->typeTarget, AI::TypeTarget::Item);
             EXPECT_EQ(ai->target.Get(), item.Get());
             for (int i = 0; i < 600 && ai->player->currentGun && ai->player->currentGun->IsFlashlight(); ++i)
                 s.engine().StepFrames(1, 1.0f / 60);
             ASSERT_TRUE(ai->player->currentGun);
             EXPECT_EQ(ai->player->currentGun->idGun, 0) << "it took the assault rifle";
             s.engine().StepFrames(2);
             EXPECT_FALSE(item) << "the ground gun went";
             Gun* gun = ai->player->currentGun.Get();
             gun->currentAmmo = 0;
             gun->maxAmmo = 0;
             s.engine().StepFrames(1);
             EXPECT_EQ(ai->typeTarget, AI::TypeTarget::Item) << "out of ammunition";
             gun->currentAmmo = 5;
             s.engine().StepFrames(1);
             EXPECT_EQ(ai->typeTarget, AI::TypeTarget::Player);
             for (ParentGunItem* g : s.engine().FindObjectsOfType<ParentGunItem>())
                 s.engine().DestroyImmediate(&g->gameObject()); // the flashlight it dropped
         }},
        {"a nearer enemy replaces the target only 20 nearer; own team and dead still give the nearest",
         [&] {
             AI* ai = s.Bot(base, 1);
             ai->runningSpeed = ai->walkingSpeed = 0; // it stays where it is
             s.Arm(ai, 0); // with the starting flashlight it would look for guns instead
             Player* first = s.Dummy(base + Vector3{28, 0, 0}, 2);
             s.Seconds(2.2f);
             ASSERT_EQ(ai->target.Get(), &first->gameObject());
             Player* nearer = s.Dummy(base + Vector3{10, 0, 0}, 3); // 18 nearer
             s.Seconds(2.2f);
             EXPECT_EQ(ai->targetHandle.Get(), &nearer->gameObject());
             EXPECT_EQ(ai->target.Get(), &first->gameObject()) << "18 is not 20";
             nearer->transform().SetPosition(base + Vector3{6, 0, 0}); // 22 nearer
             s.Seconds(1.1f);
             EXPECT_EQ(ai->target.Get(), &nearer->gameObject());
             nearer->isDeath = true;
             first->idTeam = ai->player->idTeam;
             s.Seconds(1.1f);
             EXPECT_EQ(ai->targetHandle.Get(), &ai->gameObject())
                 << "only dead or own team: the nearest, which is the bot itself";
             EXPECT_EQ(ai->target.Get(), &nearer->gameObject()) << "6 apart: kept";
         }},
        {"a target that vanishes leaves the bot without one, going home",
         [&] {
             AI* ai = s.Bot(base, 1);
             s.Arm(ai, 0);
             Player* enemy = s.Dummy(base + Vector3{6, 0, 0}, 2);
             s.Seconds(2.2f);
             ASSERT_EQ(ai->target.Get(), &enemy->gameObject());
             s.engine().Destroy(&enemy->gameObject());
             s.engine().StepFrames(2);
             EXPECT_EQ(ai->target.Get(), nullptr);
             EXPECT_FALSE(ai->isAttack);
             EXPECT_TRUE(Vec3::Approximately(ai->agent->destination(), ai->firstPosition) ||
                         Vec3::Distance(ai->agent->destination(), ai->firstPosition) < 0.5f)
                 << "home";
         }},
        {"outside the zone it runs for the centre and ignores enemies",
         [&] {
             AI* ai = s.Bot(base + Vector3{30, 0, 0}, 1);
             s.Dummy(base + Vector3{25, 0, 0}, 2);
             zone->SyncScaleForceField(0, 1.0f); // radius 40: the bot is 50 from the centre
             s.Seconds(1.5f);
             EXPECT_EQ(ai->priorityHandle, AI::PriorityHandle::Priority1);
             EXPECT_FALSE(ai->isAttack);
             EXPECT_EQ(ai->typeMove, AI::TypeMove::Runing);
             const Vector3 home = ai->firstPosition - ai->transform().position();
             EXPECT_NEAR(Vec3::Magnitude(home), 2, 0.2f);
             EXPECT_LT(home.x, 0) << "the home point moves toward the centre";
             EXPECT_LT(ai->transform().position().x, base.x + 29) << "it ran toward the centre";
             zone->SyncScaleForceField(0, ForceFieldEffect::kRounds[0].scaleA);
         }},
        {"wander points have height 0",
         [&] {
             AI* ai = s.Bot(base, 1);
             s.Arm(ai, 0);
             s.Dummy(base + Vector3{5, 0, 0}, 2);
             for (int i = 0; i < 300; ++i) {
                 s.engine().StepFrames(1);
                 if (ai->isAttack) {
                     EXPECT_EQ(ai->destination.y, 0);
                 }
             }
             EXPECT_TRUE(ai->isAttack);
             EXPECT_GT(Vec3::Magnitude(ai->destination), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        for (Player* p : s.engine().FindObjectsOfType<Player>())
            s.engine().DestroyImmediate(&p->gameObject());
        s.engine().StepFrames(2);
    }
}

// A bot that attacks points its gun at its target: the muzzle's forward runs to the chest of
// a standing enemy 8 and 14 units away, whether the bot strafes or stands.
TEST(Bots, TheGunOfAnAttackingBotPointsAtItsTarget) {
    BotScene s("BattleRoyale");
    const Vector3 base = s.OpenGround(30);
    for (const float distance : {8.0f, 14.0f}) {
        SCOPED_TRACE(distance);
        AI* ai = s.Bot(base, 1);
        s.engine().StepFrames(2); // the starting weapons
        Player& bot = *ai->player;
        if (bot.gun1)
            s.engine().DestroyImmediate(&bot.gun1->gameObject()); // the flashlight sends it for guns
        bot.CreateGun(bot.gun1, 0, false, 0, 0);                  // the assault rifle in its holder
        bot.SetupGun(bot.currentGun, 0);
        ASSERT_TRUE(bot.currentGun && bot.currentGun->spawnLocator);
        s.engine().StepFrames(2); // the gun's own set-up, which a bot's gun starts empty from
        bot.currentGun->currentAmmo = 30;
        bot.currentGun->maxAmmo = 90;
        ai->maxTimeFire = 1e6f; // it aims but holds fire: the shots' kick is not the aim
        Player* enemy = s.Dummy(base + Vector3{distance, 0, 0}, 2);
        const Transform& chest = *enemy->listBodyCollider->transform().Find("Torso");
        s.Seconds(3); // the search, then the aim settles
        float worst = 0;
        int walking = 0, standing = 0, offAim = 0;
        for (int frame = 0; frame < 300; ++frame) {
            if (frame == 150)
                ai->runningSpeed = ai->walkingSpeed = 0; // it strafed; now it stands
            s.engine().StepFrames(1, 1.0f / 60);
            ASSERT_TRUE(ai->isAttack) << "frame " << frame;
            const Transform& muzzle = bot.currentGun->spawnLocator->transform();
            const float off = Vec3::Angle(muzzle.forward(), chest.position() - muzzle.position());
            worst = std::max(worst, off);
            offAim += off >= 2;
            ++(Vec3::SqrMagnitude(ai->agent->velocity()) > 1e-4f ? walking : standing);
        }
        // Under 2 degrees but for the few frames the pitch takes to catch up with a change
        // of gait (the walk's lean of the spine comes and goes at once).
        EXPECT_LT(offAim, 15) << "frames 2 degrees or more off";
        EXPECT_LT(worst, 4.0f);
        EXPECT_GT(walking, 0) << "it strafed";
        EXPECT_GT(standing, 0) << "and stood";
        for (Player* p : s.engine().FindObjectsOfType<Player>())
            s.engine().DestroyImmediate(&p->gameObject());
        s.engine().StepFrames(2);
    }
}

// With nothing to choose from a search takes nothing and the rest of the frame is skipped:
// the target stays and the search clock keeps growing.
TEST(Bots, AnEmptyCandidateListSkipsTheRestOfTheFrame) {
    BotScene s("Deathmatch");
    AI* ai = s.Bot({0, 0, 0}, 0);
    Player* mate = s.Dummy({3, 0, 0}, 0); // team 1 only: team 2's list is empty
    s.Seconds(2.5f);
    EXPECT_TRUE(s.match->listPlayerTeam2.empty());
    EXPECT_EQ(ai->target.Get(), nullptr);
    EXPECT_GT(ai->timeFindingTarget, 2) << "the search clock keeps growing";
    ai->target = &mate->gameObject();
    ai->isAttack = true;
    ai->timeFire = 0;
    s.Seconds(0.5f);
    EXPECT_EQ(ai->target.Get(), &mate->gameObject());
    EXPECT_FLOAT_EQ(ai->timeFire, 0) << "the fight step never ran";
}


// What the automation driver's `objects` command reads of the zone and of a brain.
TEST(Bots, TheDriverReadsTheZoneAndTheBrain) {
    BotScene s("BattleRoyale");
    const Vector3 base = s.OpenGround(10);
    s.client().InstantiateRoomObject("ForceField", base + Vector3{0, -40, 0}, Quat::identity);
    AI* ai = s.Bot(base, 1);
    s.Arm(ai, 0);
    Player* enemy = s.Dummy(base + Vector3{6, 0, 0}, 2);
    enemy->gameObject().SetName("Enemy");
    s.Seconds(2.2f);
    Driver driver(s.engine());
    // The fields of the first object of `type` whose `key` reads `value`.
    auto fields = [&](const char* type, const char* key, const nlohmann::json& value) {
        nlohmann::json answer = nlohmann::json::parse(driver.Handle(nlohmann::json{{"cmd", "objects"}, {"type", type}}.dump()));
        EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump();
        for (const nlohmann::json& object : answer["objects"])
            if (object["fields"].value(key, nlohmann::json()) == value)
                return object["fields"];
        ADD_FAILURE() << type << " with " << key << " " << value.dump() << " in " << answer.dump();
        return nlohmann::json::object();
    };
    const nlohmann::json zone = fields("ForceFieldEffect", "round", 0);
    EXPECT_EQ(zone["round"], 0);
    EXPECT_EQ(zone["damge"], 1.0);
    EXPECT_EQ(zone["radiusForceField"], 360.0);
    for (const char* name : {"timeCountdown", "timeCountdownShow", "timeRuningForceFiled", "isRuningForceFiled", "scale"})
        EXPECT_TRUE(zone.contains(name)) << name;
    const nlohmann::json brain = fields("AI", "target", "Enemy");
    EXPECT_EQ(brain["target"], "Enemy");
    EXPECT_EQ(brain["isAttack"], true);
    EXPECT_EQ(brain["level"], static_cast<int>(ai->level));
    EXPECT_EQ(brain["radiusAttack"], ai->radiusAttack);
    EXPECT_EQ(brain["maxTimeFire"], ai->maxTimeFire);
    for (const char* name : {"priorityHandle", "typeTarget", "isFire"})
        EXPECT_TRUE(brain.contains(name)) << name;
}

} // namespace
} // namespace bf::test
