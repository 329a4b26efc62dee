/*
 * Puts a real server under a crowd of protocol clients and checks how it spreads them over rooms
 * of ten. SetUp starts the server and connects the clients; the tests then send their join
 * requests in one go and drive everything from a single thread through PumpUntil. Room sizes are
 * checked on both sides: in the server's own rooms and in the JoinedRoom message that each client
 * was sent.
 */
#include <gtest/gtest.h>

#include <set>

#include "BareClient.h"
#include "server/RoomServer.h"

namespace bf::test {

// Two hundred clients asking for the same room at once, as protocol clients (engines
// would only slow the test down).
class Crowd : public ::testing::Test {
protected:
    static constexpr int kClients = 200;
    std::unique_ptr<RoomServer> server;
    std::vector<std::unique_ptr<BareClient>> clients;
    NetProperties entry{{"key", NetValue("QuillonTypeGameBattleRoyaleSizeRoom10")}};

    // Port 0 lets the system pick a free port, which is read back through server->port(). All
    // clients must be connected before the first Hello goes out.
    void SetUp() override {
        ServerConfig config;
        config.port = 0;
        server = std::make_unique<RoomServer>(config);
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
        for (int i = 0; i < kClients; ++i)
            clients.push_back(std::make_unique<BareClient>(server->port()));
        ASSERT_TRUE(PumpUntil([&] { return std::all_of(clients.begin(), clients.end(), [](auto& c) { return c->connected; }); }));
        for (int i = 0; i < kClients; ++i)
            clients[i]->Hello("p" + std::to_string(i));
    }
    // Server and clients share this thread, so each round polls the server once and then pumps
    // every client before testing the condition. It gives up after 5000 rounds and returns false.
    bool PumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 5000; ++i) {
            server->Poll(1);
            for (auto& c : clients)
                c->Pump();
            if (done())
                return true;
        }
        return false;
    }
    wire::RoomOptions Options() const {
        wire::RoomOptions o;
        o.maxPlayers = 10;
        o.customProperties = entry;
        o.propertiesListedInLobby = {"key"};
        return o;
    }
    // A JoinedRoom lists the players as of that client's own join, so this also catches a room
    // that was too full at that moment but has shrunk since.
    void ExpectNoRoomOverTen() {
        for (auto& room : server->rooms())
            EXPECT_LE(room->members().size(), 10u) << room->name();
        for (auto& c : clients) {
            if (auto* j = c->Last<wire::JoinedRoom>()) {
                EXPECT_LE(j->players.size(), 10u);
            }
        }
    }
};

TEST_F(Crowd, FillsRoomsOfTenInOrder) {
    // These requests carry room options and the flag that is false in the two-step test, so a
    // client that finds no space gets a new room without asking again. 200 clients at 10 to a room
    // make exactly 20 rooms.
    for (auto& c : clients)
        c->Send(wire::JoinRandom{entry, 10, wire::MatchmakingMode::SerialMatching, true, Options()});
    ASSERT_TRUE(PumpUntil([&] {
        return std::all_of(clients.begin(), clients.end(), [](auto& c) { return c->template Last<wire::JoinedRoom>(); });
    }));
    ASSERT_EQ(server->roomCount(), 20u);
    for (auto& room : server->rooms())
        EXPECT_EQ(room->members().size(), 10u);
    ExpectNoRoomOverTen();
    std::set<std::string> names;
    for (auto& c : clients)
        names.insert(c->Last<wire::JoinedRoom>()->roomName);
    // Twenty different names among the replies show that the clients were told of all 20 rooms.
    EXPECT_EQ(names.size(), 20u);
}

TEST_F(Crowd, JoinThenCreateNeverPutsAnEleventhPlayerInARoom) {
    // The two-step sequence: join a random room, and create one when that fails. Many
    // creates race, so rooms need not be full, but none may overflow.
    for (auto& c : clients)
        c->Send(wire::JoinRandom{entry, 10, wire::MatchmakingMode::SerialMatching, false, {}});
    // The inbox keeps its JoinFailed, so without this flag a client would send another CreateRoom
    // on each round.
    std::vector<bool> asked(kClients, false);
    ASSERT_TRUE(PumpUntil([&] {
        bool all = true;
        for (int i = 0; i < kClients; ++i) {
            if (!asked[i] && clients[i]->Last<wire::JoinFailed>()) {
                asked[i] = true;
                clients[i]->Send(wire::CreateRoom{"", Options()});
            }
            all = all && clients[i]->Last<wire::JoinedRoom>();
        }
        return all;
    }));
    ExpectNoRoomOverTen();
    // A late wave finds the rooms with space before any new one.
    size_t rooms = server->roomCount();
    // Adds up the free places: rooms of 10, 7 and 4 members give 0 + 3 + 6 = 9. The wave is no
    // larger than this, so every late client can fit without a new room.
    size_t space = 0;
    for (auto& room : server->rooms())
        space += 10 - room->members().size();
    std::vector<std::unique_ptr<BareClient>> wave;
    for (size_t i = 0; i < std::min<size_t>(space, 30); ++i)
        wave.push_back(std::make_unique<BareClient>(server->port()));
    for (auto& c : wave) {
        while (!c->connected) {
            server->Poll(1);
            c->Pump();
        }
        c->Hello("late");
        c->Send(wire::JoinRandom{entry, 10, wire::MatchmakingMode::SerialMatching, false, {}});
    }
    // True at once for an empty wave, which is what a set of full rooms leads to.
    auto waveIn = [&] {
        return std::all_of(wave.begin(), wave.end(), [](auto& c) { return c->template Last<wire::JoinedRoom>(); });
    };
    for (int i = 0; i < 5000 && !waveIn(); ++i) {
        server->Poll(1);
        for (auto& c : wave)
            c->Pump();
    }
    EXPECT_TRUE(waveIn());
    EXPECT_EQ(server->roomCount(), rooms);
    ExpectNoRoomOverTen();
}

} // namespace bf::test
