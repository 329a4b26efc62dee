// The online scenes find their room: real game engines load the battle royale or
// deathmatch scene with a real room server, a ConnectAndJoinRandomRoom connects and
// matches, and the HUD's ShowStatusNetwork hands over to the search for players.
#include <algorithm>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "MatchScene.h"

#include "app/GameSetup.h"
#include "match/ShowStatusNetwork.h"
#include "network/ConnectAndJoinRandomRoom.h"
#include "platform/core/FieldRegistry.h"
#include "platform/net/NetworkClient.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "server/RoomServer.h"

namespace bf::test {
namespace {

class OnlineMatchmaking : public ::testing::Test {
protected:
    std::unique_ptr<RoomServer> server;
    std::vector<std::unique_ptr<Engine>> engines;

    void SetUp() override {
        ServerConfig config;
        config.port = 0;
        config.sendIntervalMs = 0;
        config.peerTimeoutMs = 60000; // one engine's scene build leaves the others quiet
        server = std::make_unique<RoomServer>(config);
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
    }
    void TearDown() override {
        engines.clear();
        server.reset();
    }
    // A game of the stored mode that loads its scene; it connects and matches by itself.
    Engine& Open(const std::string& typeGame) {
        NetworkSettings settings;
        settings.port = server->port();
        settings.hostWhenAbsent = false;
        engines.push_back(CreateGame({.profilePath = "", .seed = 7, .headless = true, .network = settings}));
        Engine& e = *engines.back();
        RegisterStandInIdentity(e);
        e.Get<KeyValueStore>()->SetString("TypeGame", typeGame);
        e.Get<KeyValueStore>()->SetInt("SizeRoom", 10);
        e.LoadScene(typeGame);
        e.Frame(1.0f / 120);
        return e;
    }
    NetworkClient& Client(size_t i) { return *engines[i]->Get<NetworkClient>(); }
    void Step() {
        server->Poll(0);
        for (auto& e : engines)
            e->Frame(1.0f / 120);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    bool StepUntil(const std::function<bool()>& done, int maxSteps = 3000) {
        for (int i = 0; i < maxSteps; ++i) {
            Step();
            if (done())
                return true;
        }
        return false;
    }
    std::string Status(size_t i) {
        EngineScope scope(*engines[i]);
        return GameManager::Instance->statusNetworkText->text;
    }
    FieldValue Exported(size_t i, const std::string& field) {
        auto* c = engines[i]->FindObjectOfType<ConnectAndJoinRandomRoom>();
        const FieldRegistry::Type* type = FieldRegistry::Find("ConnectAndJoinRandomRoom");
        if (c && type)
            for (const FieldRegistry::Field& f : type->fields)
                if (f.name == field)
                    return f.get(*c);
        return FieldValue(std::string("<none>"));
    }
};

TEST_F(OnlineMatchmaking, TheSameModeMeetsTheFirstCreatesAndIsMasterAnotherModeNever) {
    Open("BattleRoyale");
    // The status line spells out each state the client passes, with the dots.
    std::vector<std::string> lines;
    ASSERT_TRUE(StepUntil([&] {
        lines.push_back(Status(0));
        return Client(0).inRoom();
    }));
    auto saw = [&](const std::string& prefix) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(saw(" Connecting To Master Server")) << lines.back();
    EXPECT_TRUE(saw(" Joining"));
    // The key and the version the scene connected with.
    EXPECT_EQ(engines[0]->Get<KeyValueStore>()->GetString("ModeGame2"), "QuillonTypeGameBattleRoyaleSizeRoom10");
    EXPECT_EQ(Client(0).gameVersion(), "1." + std::to_string(engines[0]->SceneBuildIndex("BattleRoyale")));
    EXPECT_TRUE(Client(0).isMasterClient());

    Open("BattleRoyale");
    Open("Deathmatch");
    ASSERT_TRUE(StepUntil([&] { return Client(1).inRoom() && Client(2).inRoom(); }));
    EXPECT_EQ(Client(1).currentRoom()->name(), Client(0).currentRoom()->name());
    EXPECT_FALSE(Client(1).isMasterClient());
    EXPECT_NE(Client(2).currentRoom()->name(), Client(0).currentRoom()->name());
    EXPECT_TRUE(Client(2).isMasterClient()) << "the first of its mode";
    Step();
    for (size_t i = 0; i < engines.size(); ++i) {
        EngineScope scope(*engines[i]);
        // A deathmatch goes on to play at once; a battle royale searches for players.
        if (i < 2)
            EXPECT_EQ(GameManager::Instance->statusGame, GameManager::StatusGame::SearchingForPlayer) << i;
        else
            EXPECT_NE(GameManager::Instance->statusGame, GameManager::StatusGame::Nothing);
        EXPECT_FALSE(engines[i]->FindObjectOfType<ShowStatusNetwork>()->enabled());
    }
    EXPECT_EQ(std::get<int>(Exported(1, "playerCount")), 2);
    EXPECT_EQ(std::get<bool>(Exported(0, "isMasterClient")), true);
    EXPECT_EQ(std::get<std::string>(Exported(1, "roomName")), Client(0).currentRoom()->name());
    EXPECT_EQ(std::get<std::string>(Exported(1, "state")), "Joined");
}

// Two games that start in the same tick still share one room: the server joins or
// creates in one step.
TEST_F(OnlineMatchmaking, TwoGamesStartingTogetherMeet) {
    Open("Deathmatch");
    Open("Deathmatch");
    ASSERT_TRUE(StepUntil([&] { return Client(0).inRoom() && Client(1).inRoom(); }));
    EXPECT_EQ(Client(0).currentRoom()->name(), Client(1).currentRoom()->name());
    EXPECT_NE(Client(0).isMasterClient(), Client(1).isMasterClient());
}

TEST(StatusNetwork, StateNamesGetABlankBeforeEveryCapital) {
    EXPECT_EQ(ShowStatusNetwork::Spaced("ConnectingToMasterServer"), " Connecting To Master Server");
    EXPECT_EQ(ShowStatusNetwork::Spaced("Joined"), " Joined");
    EXPECT_EQ(ShowStatusNetwork::Spaced(""), "");
}

} // namespace
} // namespace bf::test
