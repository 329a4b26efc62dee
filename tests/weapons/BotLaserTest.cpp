// A bot's aim line in a deathmatch room of its own (this peer is the master client): the
// bot fires only while the line rests on an enemy and its brain allows it.
#include "../match/MatchScene.h"
#include "bots/AI.h"
#include "character/Player.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "profile/Prefs.h"
#include "profile/WeaponCatalogue.h"
#include "weapons/Gun.h"
#include "weapons/Laser.h"
#include "weapons/SpawnBullet.h"

namespace bf::test {
namespace {

struct BotLaserTest : testing::Test, MatchScene {
    void SetUp() override {
        using W = WeaponCatalogue;
        for (int id = 0; id < W::kWeaponCount; ++id)
            for (size_t stat = 0; stat < W::kStatKeys.size(); ++stat)
                Prefs::Set(W::kStatKeys[stat][id], W::kStats[id][stat]);
        JoinLocalRoom();
        Open("Deathmatch");
        StandInRoomSetup::ReplaceIn(*engine);
        GameObject* floor = engine->CreateGameObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
    }
    // A bot with its brain and agent off after their first frame, so the test holds `isFire`.
    Player* StillBot(Vector3 at, int team) {
        GameObject* go = engine->Get<NetworkClient>()->InstantiateRoomObject("Bot", at, Quat::identity);
        auto* p = go->GetComponent<Player>();
        p->idTeam = team;
        engine->StepFrames(3);
        go->GetComponent<AI>()->SetEnabled(false);
        go->GetComponent<NavMeshAgent>()->SetEnabled(false);
        if (auto* body = go->GetComponent<Rigidbody>())
            body->SetIsKinematic(true);
        return p;
    }
};

TEST_F(BotLaserTest, ABotFiresOnlyOnAnEnemyAndOnlyWhenItsBrainAllows) {
    Player* bot = StillBot({0, 0, 0}, 0);
    ASSERT_TRUE(bot->ai);
    // A rifle in hand, whatever the deathmatch drew for it.
    for (Ref<Gun>* slot : {&bot->gun1, &bot->gun2})
        if (*slot)
            engine->Get<NetworkClient>()->Destroy(&(*slot)->gameObject());
    bot->CreateGunOnline(bot->gun1, 0, false, 30, 90);
    bot->CreateGunOnline(bot->gun2, 0, false, 30, 90);
    bot->SetupGunOnline_RPC(0);
    engine->StepFrames(3);
    ASSERT_TRUE(bot->currentGun);
    ASSERT_EQ(bot->currentGun->idGun, 0);
    Laser* laser = bot->currentGun->laser.Get();
    ASSERT_TRUE(laser);
    Player* enemy = StillBot({0, 0, -30}, 1);
    const Transform& point = laser->transform();
    auto bodyOf = [](Player* p) {
        for (Transform* box : p->listBodyCollider->transform().children())
            if (box->gameObject().tag() == "Body")
                return box->TransformPoint(box->gameObject().GetComponent<Collider>()->center());
        return Vector3{};
    };
    const Vector3 offset = bodyOf(enemy) - enemy->transform().position();
    enemy->transform().SetPosition(point.position() + point.forward() * 3.0f - offset);
    bot->currentGun->currentAmmo = 30;
    auto* emitter = bot->GetComponent<SpawnBullet>();

    bot->ai->isFire = false;
    engine->StepSeconds(0.3f);
    EXPECT_FALSE(laser->isAutoFire) << "the brain does not allow it";
    EXPECT_EQ(emitter->shotsFired, 0);

    bot->ai->isFire = true;
    engine->StepSeconds(0.3f);
    EXPECT_TRUE(laser->isAutoFire);
    EXPECT_GT(emitter->shotsFired, 0);

    // The enemy gone, the line rests on nothing: the signal drops.
    engine->DestroyImmediate(&enemy->gameObject());
    engine->StepFrames(2);
    EXPECT_FALSE(laser->isAutoFire);
}

} // namespace
} // namespace bf::test
