// Two real game engines in one room of a real server, stepped in lockstep: the
// deathmatch master's clock, the team score and the kill feed as both peers see them,
// and the master role handed on by a battle royale master that died.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "MatchScene.h"

#include "app/GameSetup.h"
#include "match/NotificationKill.h"
#include "network/Matchmaking.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkClient.h"
#include "platform/ui/ObjectPath.h"
#include "platform/ui/Text.h"
#include "server/RoomServer.h"
#include "support/GamePeers.h"

namespace bf::test {
namespace {

class TwoPeers : public GamePeers {
protected:
    const char* scene = "Deathmatch";
    int peerCount = 2;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartServer());
        for (int i = 0; i < peerCount; ++i)
            Join(std::string(1, static_cast<char>('a' + i)));
        // One load per round of frames: a scene that builds a navigation mesh holds its
        // engine for a second or more, and the others keep answering the server meanwhile.
        for (auto& e : engines) {
            e->LoadScene(scene);
            Step();
        }
        StepFor(2);
        ASSERT_TRUE(Client(0).isMasterClient());
        // As the room status display does once the room is joined.
        for (size_t peer = 0; peer < engines.size(); ++peer)
            Match(peer).statusGame = G::StatusGame::SearchingForPlayer;
        StepFor(3);
    }
    // A game engine that joins the room of a deathmatch key, after the ones before it.
    void Join(const std::string& nick) {
        RegisterStandInIdentity(AddEngine());
        ASSERT_NO_FATAL_FAILURE(JoinRoom(engines.size() - 1, nick));
        ASSERT_TRUE(StepUntil([&] { return Client(0).currentRoom()->playerCount() == static_cast<int>(engines.size()); }));
    }

    std::string TextOf(size_t peer, const std::string& path) {
        ObjectPath::Result found = ObjectPath::Find(*engines[peer], path);
        Text* text = found ? found.object->GetComponentInChildren<Text>(true) : nullptr;
        return text ? text->text : "<no text>";
    }
};

TEST_F(TwoPeers, TheMastersClockReachesTheOtherPeerOnceAWholeSecond) {
    ASSERT_EQ(Match(0).statusGame, G::StatusGame::Playing);
    ASSERT_EQ(Match(1).statusGame, G::StatusGame::Playing);
    std::vector<float> received;
    G& b = Match(1);
    auto* view = b.GetComponent<NetworkView>();
    view->RegisterRpc(&b, "SyncTimeGameplay", [&](const NetArgs& args, const NetworkMessageInfo&) {
        float value = 0;
        args.Read(0, value);
        received.push_back(value);
    });
    EXPECT_EQ(TextOf(0, "Canvas/Clock/TimeGameplayText"), "03:19");
    StepFor(420); // 3.5 s
    ASSERT_EQ(received.size(), 4u) << "199.x, then each whole second crossed";
    for (size_t i = 0; i < received.size(); ++i)
        EXPECT_EQ(static_cast<int>(received[i]), 199 - static_cast<int>(i));
    EXPECT_EQ(b.maxTimeGameplay, received.back());
    EXPECT_EQ(static_cast<int>(b.maxTimeGameplay), static_cast<int>(Match(0).maxTimeGameplay));
    EXPECT_EQ(TextOf(1, "Canvas/Clock/TimeGameplayText"), "03:16");
    EXPECT_EQ(TextOf(0, "Canvas/Clock/TimeGameplayText"), "03:16");
}

// Only the master runs the clocks: a peer that sends them is refused everywhere, itself
// included, and the master's next second still reaches it.
TEST_F(TwoPeers, AClockSentByAPeerThatIsNotTheMasterIsIgnored) {
    G& a = Match(0);
    G& b = Match(1);
    const float before = a.maxTimeGameplay;
    {
        EngineScope scope(*engines[1]);
        b.SyncTimeGameplay_RPC(5);
        b.SyncTimeCountdown_RPC(14);
    }
    StepFor(5);
    EXPECT_GT(a.maxTimeGameplay, before - 1);
    EXPECT_GT(b.maxTimeGameplay, before - 1);
    EXPECT_EQ(a.timeCountdown, 0);
    EXPECT_EQ(b.timeCountdown, 0);
    StepFor(120);
    EXPECT_EQ(static_cast<int>(b.maxTimeGameplay), static_cast<int>(a.maxTimeGameplay));
}

TEST_F(TwoPeers, TeamScoresAndTheKillFeedAreTheSameOnBothPeers) {
    G& a = Match(0);
    G& b = Match(1);
    // b's own character of team 1 died: the other team scores, in its style.
    b.CountTeamKill(0);
    b.ShowKillNotification_RPC(b.KillNotificationType(0), "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "b", 4);
    ASSERT_TRUE(StepUntil([&] { return a.team2Kill == 1 && b.team2Kill == 1; }));
    a.CountTeamKill(1); // then a bot of team 2, owned by the master
    ASSERT_TRUE(StepUntil([&] { return a.team1Kill == 1 && b.team1Kill == 1; }));
    EXPECT_EQ(a.team2Kill, 1);
    EXPECT_EQ(b.team2Kill, 1);
    StepFor(2);
    for (size_t peer : {size_t{0}, size_t{1}}) {
        EXPECT_EQ(TextOf(peer, "Canvas/TeamScores/Team1Kill/Team1KillText"), "01");
        EXPECT_EQ(TextOf(peer, "Canvas/TeamScores/Team2Kill/Team2KillText"), "01");
        ObjectPath::Result entry = ObjectPath::Find(*engines[peer], "Canvas/ListNotificationKill/#0");
        ASSERT_TRUE(entry) << entry.error;
        EXPECT_EQ(entry.object->name(), "NotificationTeam2UI");
        EXPECT_EQ(entry.object->GetComponent<NotificationKill>()->namePlayerKill, "ABCDEFGHIJKL");
    }

    // A character that publishes its state asks the master for the running score.
    a.team1Kill = 5;
    a.team2Kill = 7;
    b.CallMasterClientSyncTeamKill_RPC();
    ASSERT_TRUE(StepUntil([&] { return b.team1Kill == 5 && b.team2Kill == 7; }));
    b.team1Kill = 9; // only the master answers
    a.CallMasterClientSyncTeamKill_RPC();
    ASSERT_TRUE(StepUntil([&] { return b.team1Kill == 5; }));
    EXPECT_EQ(a.team1Kill, 5);
}

struct TwoBattleRoyalePeers : TwoPeers {
    TwoBattleRoyalePeers() { scene = "BattleRoyale"; }
};

TEST_F(TwoBattleRoyalePeers, AMasterThatDiesHandsTheRoleOnAndPlacesItself) {
    G& a = Match(0);
    Engine& onA = *engines[0];
    auto* own = onA.CreateGameObject("Player")->AddComponent<StandInCharacter>();
    own->idTeam = 1;
    own->isDeath = true;
    onA.CreateGameObject("Other")->AddComponent<StandInCharacter>()->idTeam = 2; // b's character
    a.mainPlayer = own;
    a.statusGame = G::StatusGame::End; // as the local player's death does
    ASSERT_TRUE(StepUntil([&] { return Client(1).isMasterClient(); }));
    EXPECT_FALSE(Client(0).isMasterClient());
    EXPECT_EQ(TextOf(0, "Canvas/EndGameBattleRoyale/StatusEndGameText"), "2ND");
    EXPECT_EQ(Match(1).statusGame, G::StatusGame::SearchingForPlayer) << "the others play on";
}

TEST_F(TwoBattleRoyalePeers, OnlyTheMasterAddsBotRecordsAndEachPeerLeavesTheSearchByItsOwnCount) {
    std::vector<StandInRoomSetup*> setups;
    for (size_t peer : {size_t{0}, size_t{1}}) {
        setups.push_back(StandInRoomSetup::ReplaceIn(*engines[peer]));
        setups.back()->countPlayer = 2;
        Match(peer).maxTimeWaitingForPlayer = 0.5f;
    }
    StepFor(240);
    auto records = [&](size_t peer) { return engines[peer]->FindObjectsOfType<StandInIdentity>(); };
    ASSERT_GE(records(0).size(), 2u);
    ASSERT_TRUE(StepUntil([&] { return records(1).size() == records(0).size(); }));
    for (StandInIdentity* record : records(1))
        EXPECT_EQ(record->GetComponent<NetworkView>()->ownerActorNr(), Client(0).localActorNumber());
    EXPECT_FALSE(Client(1).currentRoom()->isOpen()) << "closed by the master for everyone";

    setups[1]->countPlayer = 10;
    StepFor(3);
    EXPECT_EQ(Match(1).statusGame, G::StatusGame::SelectSpawnPosition);
    EXPECT_EQ(Match(0).statusGame, G::StatusGame::SearchingForPlayer);
}

// More than four people: the master's bots only even out the teams, once a second.
struct FivePeers : TwoPeers {
    FivePeers() { peerCount = 5; }
};

TEST_F(FivePeers, BotsOnlyEvenOutTheTeams) {
    struct Case {
        int team1, team2;
        bool evensOut; // a SpawnBotDeathmatch of type 1 each second
    };
    const Case cases[] = {{3, 1, true}, {1, 3, true}, {2, 1, false}, {3, 3, false}, {1, 1, false}};
    auto* setup = StandInRoomSetup::ReplaceIn(*engines[0]);
    for (const Case& c : cases) {
        std::vector<GameObject*> characters;
        for (int i = 0; i < c.team1 + c.team2; ++i) {
            characters.push_back(engines[0]->CreateGameObject("Character"));
            characters.back()->AddComponent<StandInCharacter>()->idTeam = i < c.team1 ? 0 : 1;
        }
        StepFor(130); // a list refresh sees them
        setup->deathmatchBots.clear();
        StepFor(300); // 2.5 s: two or three whole seconds pass
        if (c.evensOut) {
            EXPECT_GE(setup->deathmatchBots.size(), 2u) << c.team1 << " v " << c.team2;
            EXPECT_LE(setup->deathmatchBots.size(), 3u);
            EXPECT_EQ(std::count(setup->deathmatchBots.begin(), setup->deathmatchBots.end(), 1),
                      static_cast<long>(setup->deathmatchBots.size()));
        } else {
            EXPECT_TRUE(setup->deathmatchBots.empty()) << c.team1 << " v " << c.team2;
        }
        for (GameObject* go : characters)
            engines[0]->Destroy(go);
    }
    EXPECT_EQ(Client(0).currentRoom()->playerCount(), 5);
}

} // namespace
} // namespace bf::test
