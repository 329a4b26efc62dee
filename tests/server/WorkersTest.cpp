#include <numeric>

#include "BareClient.h"
#include "RoomFixture.h"
#include "server/ServerWorkers.h"

namespace bf::test {

// A server of two workers on their own threads; clients arrive at either port.
class Workers : public ::testing::Test {
protected:
    ServerConfig config;
    std::unique_ptr<ServerWorkers> workers;
    std::vector<std::unique_ptr<Peer>> peers;

    void SetUp() override {
        config.port = 0;
        config.sendIntervalMs = 0;
        workers = std::make_unique<ServerWorkers>(config, 2);
        std::string error;
        ASSERT_TRUE(workers->Start(&error)) << error;
    }
    void TearDown() override {
        peers.clear();
        workers.reset();
    }
    template <class Done>
    bool Until(Done done, int maxSteps = 5000) {
        for (int i = 0; i < maxSteps; ++i) {
            for (auto& p : peers)
                p->engine->Frame(1.0f / 120.0f);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return false;
    }
    // An engine whose client connects to worker `worker` and, once connected, runs `then`.
    Peer& AddPeer(const std::string& nick, int worker, std::function<void(NetworkClient&)> then) {
        auto peer = NewPeer(nick);
        NetworkClient* c = peer->client;
        peer->recorder.onConnected = [c, then] { then(*c); };
        NetworkSettings s;
        s.port = workers->port(worker);
        s.hostWhenAbsent = false;
        EXPECT_TRUE(c->ConnectUsingSettings(s, "1.3"));
        peers.push_back(std::move(peer));
        return *peers.back();
    }
    static RoomOptions Tagged(int tag, uint8_t size) {
        RoomOptions o;
        o.maxPlayers = size;
        o.customProperties = {{"tag", NetValue(tag)}};
        o.propertiesListedInLobby = {"tag"};
        return o;
    }
    // Rooms land on the worker holding fewest: one on worker 0 first puts the next on 1.
    Peer& RoomOnWorkerOne(int tag) {
        Peer& filler = AddPeer("filler", 0, [](NetworkClient& c) { c.CreateRoom("", Tagged(99, 2)); });
        EXPECT_TRUE(Until([&] { return filler.client->inRoom(); }));
        Peer& host = AddPeer("host", 0, [tag](NetworkClient& c) { c.CreateRoom("", Tagged(tag, 10)); });
        EXPECT_TRUE(Until([&] { return host.client->inRoom(); }));
        EXPECT_TRUE(Until([&] { return workers->load(1).rooms == 1; }));
        return host;
    }
};

TEST_F(Workers, ARandomJoinFindsARoomOnAnotherWorker) {
    Peer& host = RoomOnWorkerOne(7);
    Peer& joiner = AddPeer("joiner", 0, [](NetworkClient& c) { c.JoinRandomRoom({{"tag", NetValue(7)}}, 10); });
    ASSERT_TRUE(Until([&] { return joiner.client->inRoom(); }));
    EXPECT_EQ(joiner.client->currentRoom()->name(), host.client->currentRoom()->name());
    ASSERT_TRUE(Until([&] { return host.client->currentRoom()->playerCount() == 2; }));
    EXPECT_FALSE(joiner.recorder.Saw("joinRandomFailed"));
    // It met the server once: the move is not a second connection to the game.
    EXPECT_EQ(std::count(joiner.recorder.events.begin(), joiner.recorder.events.end(), "connected"), 1);
    EXPECT_TRUE(Until([&] { return workers->load(1).clients == 2; })); // both on the room's worker
}

// A client that moved to its room's worker: what it sends there arrives in order.
TEST_F(Workers, AMovedClientsCallsKeepTheirOrder) {
    Peer& host = RoomOnWorkerOne(8);
    int viewId = host.client->Instantiate("Probe", Vec3::zero, Quat::identity)->GetComponent<NetworkView>()->viewID();
    Peer& joiner = AddPeer("joiner", 0, [](NetworkClient& c) { c.JoinRandomRoom({{"tag", NetValue(8)}}, 10); });
    ASSERT_TRUE(Until([&] { return joiner.ProbeOf(viewId) != nullptr; }));
    for (int v = 0; v < 200; ++v)
        joiner.client->GetView(viewId)->RPC("Hit", RpcTarget::Others, v);
    ASSERT_TRUE(Until([&] { return host.ProbeOf(viewId)->hits.size() == 200; }));
    std::vector<int> expected(200);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(host.ProbeOf(viewId)->values(), expected);
}

// Clients on both workers racing for the last seats of one room: the lobby takes seats
// under one lock, so the room never holds more than its size.
TEST_F(Workers, JoinsRacingAcrossWorkersNeverOverfillARoom) {
    Peer& host = RoomOnWorkerOne(9); // a room of 10 with its host in it
    std::vector<Peer*> racers;
    for (int i = 0; i < 16; ++i)
        racers.push_back(&AddPeer("r" + std::to_string(i), i % 2, [](NetworkClient&) {}));
    ASSERT_TRUE(Until([&] {
        return std::all_of(racers.begin(), racers.end(), [](Peer* p) { return p->client->isConnected(); });
    }));
    for (Peer* p : racers)
        p->client->JoinRandomRoom({{"tag", NetValue(9)}}, 10);
    auto settled = [&] {
        return std::all_of(racers.begin(), racers.end(), [](Peer* p) {
            return p->client->inRoom() || p->recorder.Saw("joinRandomFailed");
        });
    };
    ASSERT_TRUE(Until(settled));
    int seated = 0;
    for (Peer* p : racers)
        seated += p->client->inRoom() ? 1 : 0;
    EXPECT_EQ(seated, 9);
    ASSERT_TRUE(Until([&] { return host.client->currentRoom()->playerCount() == 10; }));
    Until([] { return false; }, 100); // nobody else arrives late
    EXPECT_EQ(host.client->currentRoom()->playerCount(), 10);
}

// Seats kept for clients on their way to another worker are bounded per client and per
// address, so a client that never goes cannot hold a room full of them.
TEST_F(Workers, SeatsOnTheWayAreBoundedPerClientAndAddress) {
    Peer& host = RoomOnWorkerOne(10); // a room of 10 with its host in it
    std::vector<std::unique_ptr<BareClient>> hoarders;
    for (int i = 0; i < 12; ++i) {
        hoarders.push_back(std::make_unique<BareClient>(workers->port(0)));
        BareClient& h = *hoarders.back();
        ASSERT_TRUE(Until([&] { h.Pump(); return h.connected; }));
        h.Hello("h" + std::to_string(i));
        wire::JoinRandom join{{{"tag", NetValue(10)}}, 10, wire::MatchmakingMode::SerialMatching, false, {}};
        h.Send(join);
        h.Send(join); // and again, while its seat is kept
        ASSERT_TRUE(Until([&] { h.Pump(); return h.Count<wire::MoveToWorker>() + h.Count<wire::JoinFailed>() == 2; }));
    }
    int kept = 0;
    for (auto& h : hoarders)
        kept += h->Count<wire::MoveToWorker>();
    EXPECT_EQ(kept, config.maxSeatsOnTheWayPerAddress); // one each, and no more from one address

    // 1 + 8 of 10 seats are taken. This address may have no more seats kept on the way,
    // but a player on the room's own worker still gets the last seat; then it is full.
    Peer& moving = AddPeer("moving", 0, [](NetworkClient& c) { c.JoinRandomRoom({{"tag", NetValue(10)}}, 10); });
    ASSERT_TRUE(Until([&] { return moving.recorder.Saw("joinRandomFailed"); }));
    Peer& local = AddPeer("local", 1, [](NetworkClient& c) { c.JoinRandomRoom({{"tag", NetValue(10)}}, 10); });
    ASSERT_TRUE(Until([&] { return local.client->inRoom(); }));
    Peer& late = AddPeer("late", 1, [](NetworkClient& c) { c.JoinRandomRoom({{"tag", NetValue(10)}}, 10); });
    ASSERT_TRUE(Until([&] { return late.recorder.Saw("joinRandomFailed"); }));
    EXPECT_EQ(host.client->currentRoom()->playerCount(), 2);
}

} // namespace bf::test
