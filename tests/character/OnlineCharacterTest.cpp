// Two real game engines in a deathmatch room of a real server, each with its own
// character: what one owner decides (health, armor, death, skin, name, team) reaches the
// other peer's copy; the kill is credited on the killer's peer only; the dead owner
// respawns through the room manager after 3 s.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "character/Player.h"
#include "character/SkinPlayer.h"
#include "match/ForceFieldEffect.h"
#include "match/MatchNetworkManager.h"
#include "match/MatchScene.h"
#include "network/ConnectAndJoinRandomRoom.h"
#include "network/Matchmaking.h"
#include "network/NetworkBodySync.h"
#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "network/NetworkSmoothing.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "server/RoomServer.h"
#include "support/GamePeers.h"

namespace bf::test {
namespace {

class OnlineCharacter : public GamePeers {
protected:
    G::ModeGame mode = G::ModeGame::Deathmatch;
    std::vector<Ref<Player>> own; // each peer's own character, on that peer
    std::vector<int> ids;         // their view ids

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartServer());
        const struct {
            const char* name;
            int skin, team;
        } peers[] = {{"ALICE", 3, 0}, {"BOB", 8, 1}};
        for (const auto& p : peers) {
            Engine& e = AddEngine();
            JoinRoom(engines.size() - 1, p.name);
            e.Get<KeyValueStore>()->SetString("NamePlayer", p.name);
            e.Get<KeyValueStore>()->SetInt("SkinPlayer", p.skin);
        }
        for (auto& e : engines) {
            e->LoadScene("Deathmatch");
            e->Frame(1.0f / 120);
        }
        for (size_t i = 0; i < engines.size(); ++i) {
            Engine& e = *engines[i];
            EngineScope scope(e);
            G::Instance->modeGame = mode;
            GameObject* go = e.Get<NetworkClient>()->Instantiate("Player", {peers[i].team * 4.0f, 0, 0}, Quaternion(1, 0, 0, 0));
            own.push_back(go->GetComponent<Player>());
            ids.push_back(own.back()->view()->viewID());
            own.back()->idTeam = peers[i].team;
        }
        StepFor(10);
    }
    // Peer `peer`'s copy of the character owned by `owner`.
    Player* CopyOn(size_t peer, size_t owner) {
        NetworkView* v = engines[peer]->Get<NetworkClient>()->GetView(ids[owner]);
        return v ? v->GetComponent<Player>() : nullptr;
    }
};

TEST_F(OnlineCharacter, IdentityHealthAndArmorReachTheOtherPeer) {
    Player* bobOnAlice = CopyOn(0, 1);
    ASSERT_TRUE(bobOnAlice);
    EXPECT_TRUE(own[0]->isMainPlayer);
    EXPECT_FALSE(bobOnAlice->isMainPlayer);
    EXPECT_EQ(bobOnAlice->namePlayer, "BOB");
    EXPECT_EQ(bobOnAlice->idTeam, 1);
    EXPECT_EQ(bobOnAlice->idSkin, 8);
    Player* aliceOnBob = CopyOn(1, 0);
    ASSERT_TRUE(aliceOnBob);
    EXPECT_EQ(aliceOnBob->idSkin, 3);
    EXPECT_EQ(aliceOnBob->namePlayer, "ALICE");
    // In a deathmatch others show their team's marker; the local player shows none.
    EXPECT_TRUE(bobOnAlice->team2Mark->activeSelf());
    EXPECT_FALSE(bobOnAlice->team1Mark->activeSelf());
    EXPECT_FALSE(own[0]->team1Mark->activeSelf());
    // A copy has no mini-map camera or light of its own.
    EXPECT_FALSE(bobOnAlice->miniMapCamera);
    EXPECT_FALSE(bobOnAlice->directionalLight);

    // Health messages leave only when the value changed.
    int received = 0;
    {
        EngineScope scope(*engines[0]);
        bobOnAlice->view()->RegisterRpc(&Match(0), "SyncHP", [&](const NetArgs&, const NetworkMessageInfo&) { ++received; });
    }
    StepFor(30);
    EXPECT_EQ(received, 0);
    {
        EngineScope scope(*engines[1]);
        own[1]->isImmortal = false;
        own[1]->onceTimeImmortal = false;
        own[1]->TakeHit(60, nullptr, 0, false);
    }
    ASSERT_TRUE(StepUntil([&] { return bobOnAlice->hp == 88; }));
    StepFor(30);
    EXPECT_EQ(received, 1);
    EXPECT_FLOAT_EQ(bobOnAlice->armor, 70);
}

TEST_F(OnlineCharacter, AKillIsCreditedOnTheKillersPeerOnlyAndTheVictimRespawns) {
    Player* bob = own[1].Get();
    Player* aliceOnBob = CopyOn(1, 0);
    ASSERT_TRUE(aliceOnBob);
    {
        EngineScope scope(*engines[1]);
        bob->isImmortal = false;
        bob->onceTimeImmortal = false;
        bob->TakeHit(1000, aliceOnBob, 4, true); // Alice's bullet, as Bob's peer resolves it
    }
    Player* bobOnAlice = CopyOn(0, 1);
    ASSERT_TRUE(StepUntil([&] { return bobOnAlice && bobOnAlice->isDeath; }));
    StepFor(5);
    EXPECT_EQ(bobOnAlice->playerKill.Get(), own[0].Get());
    EXPECT_EQ(own[0]->numberKill, 1);
    EXPECT_EQ(Match(0).kill, 1);
    EXPECT_EQ(Match(0).money, 12); // a head shot
    EXPECT_EQ(aliceOnBob->numberKill, 0);
    EXPECT_EQ(Match(1).kill, 0);
    EXPECT_EQ(Match(1).money, 0);
    ASSERT_TRUE(StepUntil([&] { return Match(0).team1Kill == 1 && Match(1).team1Kill == 1; }));

    // 3 s later the dead character leaves every peer and the room manager spawns a new
    // local character for Bob's team at one of its points.
    {
        EngineScope scope(*engines[1]);
        GameObject* points = engines[1]->CreateGameObject("ListSpawnTeam2");
        engines[1]->CreateGameObject("Point", &points->transform())->transform().SetPosition({-6, 0, 3});
        engines[1]->FindObjectOfType<MatchNetworkManager>()->listSpawnTeam2 = points;
    }
    auto bobs = [&] {
        std::vector<Player*> out;
        for (Player* p : engines[1]->FindObjectsOfType<Player>())
            if (p->view()->isMine())
                out.push_back(p);
        return out;
    };
    StepFor(300);
    ASSERT_EQ(bobs().size(), 1u);
    EXPECT_EQ(bobs()[0], bob);
    ASSERT_TRUE(StepUntil([&] { return bobs().size() == 1 && bobs()[0] != bob; }, 120));
    Player* again = bobs()[0];
    StepFor(10);
    EXPECT_FALSE(CopyOn(0, 1));
    EXPECT_TRUE(again->isMainPlayer);
    EXPECT_EQ(again->idTeam, 1);
    EXPECT_FALSE(again->isDeath);
    EXPECT_NEAR(again->transform().position().x, -6, 0.1f);
    NetworkView* copy = engines[0]->Get<NetworkClient>()->GetView(again->view()->viewID());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetComponent<Player>()->idTeam, 1);
}

// A player who joins after the characters were made still learns their looks, names and
// teams: the owners' calls stay in the room for late joiners.
TEST_F(OnlineCharacter, ALateJoinerSeesTheSkinsNamesAndTeams) {
    Engine& carol = AddEngine(/*autoConnect=*/false);
    carol.LoadScene("Deathmatch");
    carol.Frame(1.0f / 120);
    {
        EngineScope scope(carol);
        G::Instance->modeGame = mode;
        // The test joins the others' room itself, after the scene is up.
        carol.FindObjectOfType<ConnectAndJoinRandomRoom>()->SetEnabled(false);
    }
    JoinRoom(2, "CAROL");
    Player* alice = nullptr;
    Player* bob = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        alice = CopyOn(2, 0), bob = CopyOn(2, 1);
        return alice && bob && alice->namePlayer == "ALICE" && bob->namePlayer == "BOB";
    }, 600)) << (alice ? alice->namePlayer : "no alice") << " " << (bob ? bob->namePlayer : "no bob");
    EXPECT_EQ(alice->idSkin, 3);
    EXPECT_EQ(bob->idSkin, 8);
    EXPECT_EQ(bob->GetComponent<SkinPlayer>()->idSkin, 8) << "the look is worn, not only recorded";
    EXPECT_EQ(alice->idTeam, 0);
    EXPECT_EQ(bob->idTeam, 1);
    EXPECT_TRUE(bob->team2Mark->activeSelf());
    EXPECT_TRUE(alice->team1Mark->activeSelf());
}

// A death whose killer is unknown on the victim's peer (gone, or never recorded): the
// victim is its own killer and no one is credited; the other team still scores.
TEST_F(OnlineCharacter, ADeathWithoutAKillerReportsTheVictim) {
    Player* bob = own[1].Get();
    {
        EngineScope scope(*engines[1]);
        bob->isImmortal = false;
        bob->onceTimeImmortal = false;
        bob->hp = 0;
    }
    Player* bobOnAlice = CopyOn(0, 1);
    ASSERT_TRUE(StepUntil([&] { return bobOnAlice && bobOnAlice->isDeath; }));
    StepFor(5);
    EXPECT_EQ(bobOnAlice->playerKill.Get(), bobOnAlice);
    EXPECT_EQ(own[0]->numberKill, 0);
    EXPECT_EQ(Match(0).kill, 0);
    ASSERT_TRUE(StepUntil([&] { return Match(0).team1Kill == 1; }));
}

// A hostile peer that sends another's character state is ignored on both peers: Alice
// sends, through her copy of Bob, what only Bob may say about himself.
TEST_F(OnlineCharacter, AnotherPeersStateForgedByAliceIsIgnored) {
    Player* bobOnAlice = CopyOn(0, 1);
    ASSERT_TRUE(bobOnAlice);
    {
        EngineScope scope(*engines[0]);
        NetworkView& forged = *bobOnAlice->view();
        rpc::Send<rpc::Player::SyncHP>(forged, 1.0f);
        rpc::Send<rpc::Player::SyncSP>(forged, 0.0f);
        rpc::Send<rpc::Player::SetSkin>(forged, 1);
        rpc::Send<rpc::Player::SyncNamePlayerAndID>(forged, "MALLORY", 0);
        rpc::Send<rpc::Player::SetDeath>(forged, ids[0], true);
        rpc::Send<rpc::Player::SyncAnimatorBool>(forged, "Jump_b", true);
    }
    StepFor(20);
    for (Player* bob : {own[1].Get(), bobOnAlice}) {
        SCOPED_TRACE(bob == bobOnAlice ? "Alice's copy" : "Bob's own");
        EXPECT_EQ(bob->hp, 100);
        EXPECT_EQ(bob->armor, 100);
        EXPECT_EQ(bob->idSkin, 8);
        EXPECT_EQ(bob->namePlayer, "BOB");
        EXPECT_EQ(bob->idTeam, 1);
        EXPECT_FALSE(bob->isDeath);
    }
    EXPECT_FALSE(bobOnAlice->GetComponent<Animator>()->GetBool("Jump_b"));
    EXPECT_EQ(own[0]->numberKill, 0);
    // Bob's own word still goes through.
    {
        EngineScope scope(*engines[1]);
        rpc::Send<rpc::Player::SyncNamePlayerAndID>(*own[1]->view(), "ROBERT", 1);
    }
    ASSERT_TRUE(StepUntil([&] { return bobOnAlice->namePlayer == "ROBERT"; }));
}

// A "SetDeath" naming a view this peer does not know is taken without a killer.
TEST_F(OnlineCharacter, AnUnknownKillerViewIsIgnored) {
    Player* bobOnAlice = CopyOn(0, 1);
    ASSERT_TRUE(bobOnAlice);
    {
        EngineScope scope(*engines[0]);
        bobOnAlice->SetDeath(bobOnAlice->view()->viewID(), 987654, false);
    }
    EXPECT_TRUE(bobOnAlice->isDeath);
    EXPECT_FALSE(bobOnAlice->playerKill);
    StepFor(5);
    EXPECT_EQ(own[0]->numberKill, 0);
    // A peer's name is bounded, cut at a character boundary.
    std::string name(63, 'x');
    name.append("\xC3\xA9tail"); // an accented letter across the limit
    {
        EngineScope scope(*engines[0]);
        bobOnAlice->SyncNamePlayerAndID(bobOnAlice->view()->viewID(), name, 1);
    }
    EXPECT_EQ(bobOnAlice->namePlayer, std::string(63, 'x'));
}

// The master names and dresses a deathmatch bot from the team's skin list; the bot walks
// the navigation mesh without a physics body; every peer sees the same.
TEST_F(OnlineCharacter, TheMasterNamesAndDressesADeathmatchBot) {
    Ref<Player> bot;
    {
        EngineScope scope(*engines[0]);
        Match(0).listIDSkinTeam2 = {9, 10, 11, 12, 13, 1};
        GameObject* go = engines[0]->Get<NetworkClient>()->InstantiateRoomObject("Bot", {8, 0, 0}, Quaternion(1, 0, 0, 0));
        bot = go->GetComponent<Player>();
        bot->idTeam = 1;
    }
    StepFor(10);
    ASSERT_TRUE(bot);
    EXPECT_TRUE(bot->isBot);
    EXPECT_FALSE(bot->isMainPlayer);
    EXPECT_EQ(bot->namePlayer.rfind("PLAYER#", 0), 0u) << bot->namePlayer;
    EXPECT_GE(bot->idSkin, 9);
    EXPECT_LE(bot->idSkin, 13); // among the first five of the team's list
    EXPECT_FALSE(bot->GetComponent<Rigidbody>());
    NetworkView* copy = engines[1]->Get<NetworkClient>()->GetView(bot->view()->viewID());
    ASSERT_TRUE(copy);
    Player* botOnBob = copy->GetComponent<Player>();
    EXPECT_EQ(botOnBob->namePlayer, bot->namePlayer);
    EXPECT_EQ(botOnBob->idSkin, bot->idSkin);
    EXPECT_EQ(botOnBob->idTeam, 1);
    EXPECT_FALSE(botOnBob->GetComponent<Rigidbody>());
}

// What the owner does with its character shows on the other peer: the copy follows
// the position and the facing, and takes the body's velocity.
TEST_F(OnlineCharacter, ACharacterMovedOnOnePeerMovesOnTheOther) {
    Player* aliceOnBob = CopyOn(1, 0);
    ASSERT_TRUE(aliceOnBob);
    Rigidbody* body = own[0]->GetComponent<Rigidbody>();
    body->SetIsKinematic(true); // held where the test puts it
    const Vector3 there = own[0]->transform().position() + Vector3{6, 0, -3};
    own[0]->transform().SetPosition(there);
    ASSERT_TRUE(StepUntil([&] {
        Vector3 p = aliceOnBob->transform().position();
        return std::abs(p.x - there.x) < 0.05f && std::abs(p.z - there.z) < 0.05f;
    }, 600));
    // The facing is the owner's, whatever its look turned it to.
    own[0]->rotY = 90;
    EXPECT_TRUE(StepUntil([&] {
        return Quat::Angle(aliceOnBob->transform().rotation(), own[0]->transform().rotation()) < 1.0f &&
               Quat::Angle(own[0]->transform().rotation(), Quat::Euler(0, 90, 0)) < 1.0f;
    }, 600));
    // The copy's own body is not what moved it: it stays at rest on the owner's word.
    EXPECT_LT(Vec3::Magnitude(aliceOnBob->GetComponent<NetworkBodySync>()->velocityReceived), 1e-4f);
    EXPECT_TRUE(aliceOnBob->GetComponent<NetworkSmoothing>()->enabled());
}

// A deathmatch bot has no body: its body stream keeps its shape with zero vectors, and
// the copy ignores what it reads while its own transform still follows.
TEST_F(OnlineCharacter, ABotWithoutABodyStreamsZeroVelocitiesAndStillMoves) {
    Ref<Player> bot;
    {
        EngineScope scope(*engines[0]);
        GameObject* go = engines[0]->Get<NetworkClient>()->InstantiateRoomObject("Bot", {8, 0, 0}, Quaternion(1, 0, 0, 0));
        bot = go->GetComponent<Player>();
    }
    StepFor(10);
    ASSERT_TRUE(bot);
    ASSERT_FALSE(bot->GetComponent<Rigidbody>());
    ByteWriter bytes;
    NetworkStream out(bytes);
    bot->GetComponent<NetworkBodySync>()->OnSerializeView(out, {});
    NetworkStream in(std::span<const uint8_t>(bytes.bytes()));
    BodySyncStream written;
    ASSERT_TRUE(written.Read(in, {true, true}));
    EXPECT_EQ(written.velocity, Vec3::zero);
    EXPECT_EQ(written.angularVelocity, Vec3::zero);

    NetworkView* copy = engines[1]->Get<NetworkClient>()->GetView(bot->view()->viewID());
    ASSERT_TRUE(copy);
    auto* copySync = copy->GetComponent<NetworkBodySync>();
    BodySyncStream sent{{1, 2, 3}, {4, 5, 6}};
    ByteWriter forged;
    NetworkStream forgedOut(forged);
    sent.Write(forgedOut, {true, true});
    NetworkStream forgedIn(std::span<const uint8_t>(forged.bytes()));
    copySync->OnSerializeView(forgedIn, {});
    EXPECT_EQ(copySync->velocityReceived, Vec3::zero);

    bot->transform().SetPosition({8, 0, 5});
    ASSERT_TRUE(StepUntil([&] { return Vec3::Distance(copy->transform().position(), {8, 0, 5}) < 0.05f; }, 600));
}

// The owner streams the locomotion values only when they change.
TEST_F(OnlineCharacter, AnimatorValuesLeaveOnlyWhenTheyChange) {
    Player* aliceOnBob = CopyOn(1, 0);
    ASSERT_TRUE(aliceOnBob);
    int floats = 0;
    {
        EngineScope scope(*engines[1]);
        aliceOnBob->view()->RegisterRpc(&Match(1), "SyncAnimatorFloat",
                                        [&](const NetArgs&, const NetworkMessageInfo&) { ++floats; });
    }
    StepFor(60);
    EXPECT_EQ(floats, 0);
    own[0]->rotX = 0; // looking up: Body_Vertical_f changes once
    ASSERT_TRUE(StepUntil([&] {
        return std::abs(aliceOnBob->GetComponent<Animator>()->GetFloat("Body_Vertical_f") - 0.35f) < 1e-4f;
    }));
    StepFor(60);
    EXPECT_EQ(floats, 1);
}

struct BattleRoyaleCharacter : OnlineCharacter {
    BattleRoyaleCharacter() { mode = G::ModeGame::BattleRoyale; }
};

// A battle royale death by the zone: the victim is its own killer, its match ends, and
// when it is removed 3 s later the scene keeps its light.
TEST_F(BattleRoyaleCharacter, AZoneDeathEndsTheMatchAndLeavesTheLight) {
    Player* bob = own[1].Get();
    EXPECT_FALSE(bob->team1Mark);
    EXPECT_FALSE(bob->team2Mark);
    {
        EngineScope scope(*engines[1]);
        GameObject* zone = engines[1]->CreateGameObject("ForceField");
        zone->transform().SetPosition({0, 0, -40});
        engines[1]->CreateGameObject("Edge", &zone->transform())->transform().SetLocalPosition({10, 0, 0});
        zone->AddComponent<ForceFieldEffect>();
        Match(1).damageForceField = 500;
    }
    Player* bobOnAlice = CopyOn(0, 1);
    ASSERT_TRUE(StepUntil([&] { return bobOnAlice && bobOnAlice->isDeath; }, 400));
    StepFor(5);
    EXPECT_EQ(bobOnAlice->playerKill.Get(), bobOnAlice);
    EXPECT_EQ(Match(1).statusGame, G::StatusGame::End);
    EXPECT_EQ(own[0]->numberKill, 0);
    ASSERT_TRUE(StepUntil([&] { return !CopyOn(0, 1) && !own[1]; }, 500));
    GameObject* light = engines[1]->Find("Directional Light (2)");
    ASSERT_TRUE(light);
    EXPECT_FALSE(light->transform().parent());
}

} // namespace
} // namespace bf::test
