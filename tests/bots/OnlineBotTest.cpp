// Two real engines in one room of a real server, both in "BattleRoyale": the master runs
// the zone and the bots, the other peer only shows them; when the master leaves, the other
// peer takes them over from what it received, and the ground guns with them.
#include "bots/AI.h"
#include "character/Player.h"
#include "match/ForceFieldEffect.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/net/NetworkView.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "weapons/Gun.h"
#include "support/GamePeers.h"

namespace bf::test {
namespace {

struct OnlineBots : GamePeers {
    // The copy on `peer` of the object with view `id`, or null.
    template <class T>
    T* On(size_t peer, int id) {
        NetworkView* view = Client(peer).GetView(id);
        return view ? view->GetComponent<T>() : nullptr;
    }
    // The HUD's zone clock in seconds.
    int ZoneClock(size_t peer) {
        EngineScope scope(*engines[peer]);
        GameManager& g = *GameManager::Instance;
        const std::string text = g.timeCountdownForceFieldText ? g.timeCountdownForceFieldText->text : "";
        return text.size() == 5 ? std::stoi(text.substr(0, 2)) * 60 + std::stoi(text.substr(3)) : -1;
    }
    void Open() {
        wallSpeedUp = 20;
        ASSERT_NO_FATAL_FAILURE(StartServer());
        for (const char* nick : {"alice", "bob"}) {
            AddEngine();
            ASSERT_NO_FATAL_FAILURE(JoinRoom(engines.size() - 1, nick));
        }
        // One load per round of frames: each builds the island's navigation mesh, which holds
        // its engine for a second or more, and the other keeps answering the server meanwhile.
        for (auto& e : engines) {
            e->LoadScene("BattleRoyale");
            Step();
        }
        StepFor(3);
        for (size_t peer = 0; peer < 2; ++peer)
            Match(peer).maxTimeWaitingForPlayer = 1e6f; // keep searching: no bot records
    }
};

TEST_F(OnlineBots, TheMasterRunsZoneAndBotAndTheNextMasterCarriesOn) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(Client(0).isMasterClient());
    int zoneId = 0, botId = 0, otherId = 0, itemId = 0;
    {
        EngineScope scope(*engines[0]);
        GameObject* zone = Client(0).InstantiateRoomObject("ForceField", {10, -40, 3}, Quat::identity);
        GameObject* bot = Client(0).InstantiateRoomObject("Bot", {10, 0, 3}, Quat::identity);
        bot->GetComponent<Player>()->idTeam = 1000;
        // A second bot, so that the match does not end with one character standing.
        GameObject* other = Client(0).InstantiateRoomObject("Bot", {14, 0, 3}, Quat::identity);
        other->GetComponent<Player>()->idTeam = 1001;
        // A ground gun both bots, holding their flashlights, want; on this master they stand.
        GameObject* item = Client(0).InstantiateRoomObject("GunItem/Carbine", {10, 0, 8}, Quat::identity);
        for (GameObject* go : {bot, other}) {
            auto* ai = go->GetComponent<AI>();
            ai->runningSpeed = ai->walkingSpeed = 0;
        }
        zoneId = zone->GetComponent<NetworkView>()->viewID();
        botId = bot->GetComponent<NetworkView>()->viewID();
        otherId = other->GetComponent<NetworkView>()->viewID();
        itemId = item->GetComponent<NetworkView>()->viewID();
    }
    ASSERT_TRUE(StepUntil([&] { return On<ForceFieldEffect>(1, zoneId) && On<AI>(1, botId); }));
    StepFor(3);
    On<ForceFieldEffect>(0, zoneId)->maxTimeCountdown = 2; // a short first wait
    for (size_t peer = 0; peer < 2; ++peer)
        Match(peer).statusGame = GameManager::StatusGame::Playing;
    ForceFieldEffect* zone1 = On<ForceFieldEffect>(1, zoneId);
    AI* bot0 = On<AI>(0, botId);
    AI* bot1 = On<AI>(1, botId);
    EXPECT_EQ(bot1->level, bot0->level) << "SyncLevelAI";
    EXPECT_TRUE(bot0->agent->enabled());
    EXPECT_FALSE(bot1->agent->enabled()) << "the agent runs on the master only";

    // Into the first shrink: the other peer's clock and scale follow, its tint stays.
    const Color untouched = zone1->renderer->sharedMaterial()->tint();
    StepFor(120 * 6);
    EXPECT_NEAR(ZoneClock(1), ZoneClock(0), 1);
    EXPECT_GT(ZoneClock(1), 0);
    EXPECT_LT(zone1->transform().localScale().x, ForceFieldEffect::kRounds[0].scaleA);
    EXPECT_NEAR(zone1->transform().localScale().x, On<ForceFieldEffect>(0, zoneId)->transform().localScale().x, 0.05f);
    EXPECT_NE(On<ForceFieldEffect>(0, zoneId)->renderer->sharedMaterial()->tint().a, untouched.a);
    EXPECT_EQ(zone1->renderer->sharedMaterial()->tint().a, untouched.a) << "the pulse is the master's alone";
    EXPECT_FALSE(zone1->isRuningForceFiled) << "the shrinking flag is never sent";

    // The master leaves in the middle of the shrink, the ground gun still lying there.
    ASSERT_TRUE(Client(1).GetView(itemId));
    Client(0).Disconnect();
    ASSERT_TRUE(StepUntil([&] { return Client(1).isMasterClient(); }));
    const float scaleAtTakeOver = zone1->transform().localScale().x;
    StepFor(120 * 16); // the rest of the 15 s shrink and a few seconds of the next wait
    EXPECT_FLOAT_EQ(zone1->transform().localScale().x, ForceFieldEffect::kRounds[0].scaleB)
        << "the shrink finished from " << scaleAtTakeOver;
    EXPECT_EQ(zone1->round, ForceFieldEffect::Round::Round1);
    EXPECT_FLOAT_EQ(Match(1).damageForceField, 5) << "the next round's damage";
    AI* bot = On<AI>(1, botId);
    ASSERT_TRUE(bot) << "the bot is still there";
    EXPECT_TRUE(bot->agent->enabled()) << "the new master runs the bot";
    EXPECT_EQ(bot->player->ai.Get(), bot);
    // The bots walk on the new master, and one of them took the ground gun through it.
    EXPECT_FALSE(Client(1).GetView(itemId)) << "the ground gun was taken";
    int carbines = 0;
    for (int id : {botId, otherId})
        if (AI* ai = On<AI>(1, id); ai && ai->player->currentGun)
            carbines += ai->player->currentGun->idGun == 1;
    EXPECT_EQ(carbines, 1);
}

} // namespace
} // namespace bf::test
