#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include <sstream>

#include <enet/enet.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "BareClient.h"
#include "server/LogText.h"
#include "server/RefusalLog.h"
#include "server/RoomServer.h"

namespace bf::test {

using wire::RpcTarget;

// Hostile protocol clients against a real server, each next to players who must not
// notice them.
class Abuse : public ::testing::Test {
protected:
    ServerConfig config;
    std::unique_ptr<RoomServer> server;
    std::vector<std::unique_ptr<BareClient>> clients;

    void SetUp() override {
        config.port = 0;
        config.sendIntervalMs = 0; // lockstep: what a Poll produces leaves with it
    }
    void Start() {
        server = std::make_unique<RoomServer>(config);
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
    }
    bool PumpUntil(const std::function<bool()>& done, int maxSteps = 3000) {
        for (int i = 0; i < maxSteps; ++i) {
            server->Poll(0);
            for (auto& c : clients)
                c->Pump();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }
    void PumpFor(int steps) {
        PumpUntil([] { return false; }, steps);
    }
    BareClient& Connect() {
        clients.push_back(std::make_unique<BareClient>(server->port()));
        BareClient& c = *clients.back();
        EXPECT_TRUE(PumpUntil([&] { return c.connected || c.disconnected; }));
        return c;
    }
    BareClient& Player(const std::string& nick) {
        BareClient& c = Connect();
        c.Hello(nick);
        EXPECT_TRUE(PumpUntil([&] { return c.Last<wire::Welcome>() != nullptr; })) << nick;
        return c;
    }
    // Joins the room tagged `tag` of up to `size` players, creating it when there is none.
    void Join(BareClient& c, int tag, uint8_t size = 10) {
        wire::RoomOptions o;
        o.maxPlayers = size;
        o.customProperties = {{"tag", NetValue(tag)}};
        o.propertiesListedInLobby = {"tag"};
        c.Send(wire::JoinRandom{o.customProperties, size, wire::MatchmakingMode::SerialMatching, true, o});
        ASSERT_TRUE(PumpUntil([&] { return c.Last<wire::JoinedRoom>() != nullptr; }));
    }
    static wire::Rpc Call(int value, RpcTarget target = RpcTarget::Others) {
        return wire::Rpc{target, 0, 1, "Hit", {NetValue(value)}}; // on scene view 1
    }
};

// A room whose members relay far more than a room should: it alone loses relays, while a
// quiet room's calls all arrive, whether the room's or the server's budget runs out.
TEST_F(Abuse, ABusyRoomDegradesAloneUnderEitherFanOutBudget) {
    struct Case {
        const char* what;
        double room, server;
    };
    const Case cases[] = {
        {"the room's budget", 300, 1e9},
        {"the server's budget", 1e9, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clients.clear();
        config.roomDeliveriesPerSecond = c.room;
        config.serverDeliveriesPerSecond = c.server;
        Start();
        std::vector<BareClient*> busy;
        for (int i = 0; i < 4; ++i) {
            busy.push_back(&Player("busy" + std::to_string(i)));
            Join(*busy.back(), 1);
        }
        BareClient& q1 = Player("q1");
        Join(q1, 2);
        BareClient& q2 = Player("q2");
        Join(q2, 2);

        ByteWriter call;
        wire::Encode(Call(0), call);
        for (int n = 0; n < 300; ++n)
            for (BareClient* b : busy)
                NetHost::Send(b->peer(), wire::Channel::Reliable, call.bytes());
        for (BareClient* b : busy)
            b->Flush();
        for (int v = 1; v <= 20; ++v)
            q1.Send(Call(v));
        ASSERT_TRUE(PumpUntil([&] { return q2.Count<wire::RpcCall>() == 20; }));
        PumpFor(50);
        int relayed = 0;
        for (BareClient* b : busy)
            relayed += b->Count<wire::RpcCall>();
        EXPECT_LT(relayed, 4 * 300 * 3 / 2); // offered: 3 600
        EXPECT_GT(server->metrics().overBudget, 0u);
        EXPECT_EQ(q2.Count<wire::RpcCall>(), 20);
        EXPECT_FALSE(q1.disconnected || q2.disconnected);
        server.reset();
    }
}

// Members that acknowledge nothing make ENet hold every reliable relay to them: the room
// holds at most its queued budget (its relays are cut past it), and a quiet room's calls
// still all arrive.
TEST_F(Abuse, MembersThatAcknowledgeNothingHoldOnlyTheirRoomsQueuedBudget) {
    config.maxQueuedBytesPerRoom = 256 * 1024;
    config.peerTimeoutMs = 60000; // deaf, not gone
    Start();
    BareClient& sender = Player("sender");
    Join(sender, 1);
    std::vector<std::unique_ptr<BareClient>> deaf;
    for (int i = 0; i < 3; ++i) {
        Join(Player("deaf" + std::to_string(i)), 1);
        deaf.push_back(std::move(clients.back())); // pumped no more
        clients.pop_back();
    }
    BareClient& q1 = Player("q1");
    Join(q1, 2);
    BareClient& q2 = Player("q2");
    Join(q2, 2);

    ByteWriter call;
    wire::Encode(wire::Rpc{RpcTarget::Others, 0, 1, "Hit", {NetValue(std::string(1000, 'x'))}}, call);
    for (int n = 0; n < 500; ++n) // 1.5 MB to the three deaf members
        NetHost::Send(sender.peer(), wire::Channel::Reliable, call.bytes());
    sender.Flush();
    for (int v = 1; v <= 20; ++v)
        q1.Send(Call(v));
    size_t most = 0;
    ASSERT_TRUE(PumpUntil([&] {
        most = std::max(most, server->queuedBytes());
        return q2.Count<wire::RpcCall>() == 20 && sender.Count<wire::RpcCall>() == 0 &&
               server->metrics().messagesIn >= 500;
    }));
    PumpFor(50);
    most = std::max(most, server->queuedBytes());
    EXPECT_GT(server->metrics().overBudget, 0u);
    EXPECT_LE(most, config.maxQueuedBytesPerRoom + 64 * 1024); // the budget, and what the quiet room holds
    EXPECT_GT(most, config.maxQueuedBytesPerRoom / 2);
    EXPECT_EQ(q2.Count<wire::RpcCall>(), 20);
    EXPECT_FALSE(q1.disconnected || q2.disconnected || sender.disconnected);
}

// Before a Hello a connection can make the server hold no more than a packet: ENet no
// longer reassembles megabytes for it.
TEST_F(Abuse, ALargePacketBeforeTheGreetingIsNotReassembled) {
    Start();
    ENetHost* raw = enet_host_create(nullptr, 1, wire::kChannelCount, 0, 0); // no packet limit of ours
    ASSERT_NE(raw, nullptr);
    ENetAddress at{};
    enet_address_set_host(&at, "127.0.0.1");
    at.port = server->port();
    ENetPeer* peer = enet_host_connect(raw, &at, wire::kChannelCount, 0);
    ENetEvent e;
    bool connected = false;
    ASSERT_TRUE(PumpUntil([&] {
        while (enet_host_service(raw, &e, 0) > 0)
            connected = connected || e.type == ENET_EVENT_TYPE_CONNECT;
        return connected;
    }));
    std::vector<uint8_t> big(1 << 20, uint8_t(wire::MsgType::Rpc));
    enet_peer_send(peer, 0, enet_packet_create(big.data(), big.size(), ENET_PACKET_FLAG_RELIABLE));
    PumpUntil([&] {
        while (enet_host_service(raw, &e, 0) > 0) {
        }
        return false;
    }, 300);
    EXPECT_EQ(server->metrics().messagesIn, 0u); // dropped by ENet as it arrived, never whole
    enet_peer_reset(peer);
    enet_host_destroy(raw);

    BareClient& p = Player("p"); // and the server serves players as before
    EXPECT_FALSE(p.disconnected);
}

// Connections that never greet are dropped after the deadline and can never hold the
// slots players need; one address holds at most its cap.
TEST_F(Abuse, SilentConnectionsGiveWayToPlayers) {
    config.helloTimeoutMs = 300;
    config.maxUngreeted = 2;
    config.maxClients = 6;
    Start();
    BareClient& s1 = Connect();
    BareClient& s2 = Connect();
    // A third silent one puts the oldest out; players who greet get in all the same.
    BareClient& s3 = Connect();
    ASSERT_TRUE(PumpUntil([&] { return s1.disconnected; }));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Player("p" + std::to_string(i)).disconnected);
    // Each player's connection put out another silent one too; the last goes at the deadline.
    ASSERT_TRUE(PumpUntil([&] { return s2.disconnected && s3.disconnected; }));
    EXPECT_EQ(server->metrics().helloTimeouts, 1u);
    EXPECT_EQ(server->metrics().refusedConnections, 2u);
    EXPECT_EQ(server->clientCount(), 3u);
}

TEST_F(Abuse, OneAddressHoldsAtMostItsCap) {
    config.maxClientsPerAddress = 3;
    Start();
    for (int i = 0; i < 3; ++i)
        Player("p" + std::to_string(i));
    BareClient& fourth = Connect();
    ASSERT_TRUE(PumpUntil([&] { return fourth.disconnected; }));
    EXPECT_EQ(static_cast<DisconnectCause>(fourth.code), DisconnectCause::MaxCcuReached);
    clients.erase(clients.begin()); // one leaves: its place is free again
    ASSERT_TRUE(PumpUntil([&] { return server->clientCount() == 2; }));
    EXPECT_FALSE(Player("again").disconnected);
}

// A master that stops answering is replaced within a few seconds with the default
// settings (ENet's ten-second timeout, before, kept a match masterless that long).
TEST_F(Abuse, AVanishedMasterIsReplacedWithinAFewSeconds) {
    Start();
    BareClient& master = Player("master");
    Join(master, 1);
    BareClient& other = Player("other");
    Join(other, 1);
    auto vanished = std::chrono::steady_clock::now();
    master.Vanish();
    ASSERT_TRUE(PumpUntil([&] { return other.Last<wire::MasterChanged>() != nullptr; }, 100000));
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - vanished).count();
    EXPECT_GE(took, config.peerTimeoutMs * 1e-3); // not a hiccup
    EXPECT_LT(took, 5.0);
    EXPECT_EQ(other.Last<wire::MasterChanged>()->actorNumber, 2);
}

// A loop that stalls longer than the timeout (the game that hosts the server loading a
// map) heard nobody meanwhile: its clients are kept, and one that really went away during
// the stall is still found out a timeout later.
TEST_F(Abuse, AStallOfTheServersOwnLoopDropsNoOneWhoIsStillThere) {
    config.peerTimeoutMs = 800;
    Start();
    BareClient& master = Player("master");
    Join(master, 1);
    BareClient& other = Player("other");
    Join(other, 1);
    BareClient& leaving = Player("leaving");
    Join(leaving, 1);
    leaving.Vanish();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server->Poll(0); // it has read all there is when its loop stalls
    std::this_thread::sleep_for(std::chrono::milliseconds(1200)); // nothing polled: server nor clients
    PumpFor(200);
    EXPECT_FALSE(master.disconnected);
    EXPECT_FALSE(other.disconnected);
    EXPECT_EQ(other.Last<wire::MasterChanged>(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return server->clientCount() == 2; }, 20000));
    EXPECT_FALSE(master.disconnected);
    EXPECT_FALSE(other.disconnected);
}

// One member buffering calls until refused takes only its share; the master's own
// buffered calls are still kept and replayed to a joiner.
TEST_F(Abuse, AMemberFillsOnlyItsShareOfTheRoomsBufferedCalls) {
    config.maxBufferedPerRoom = 30;
    Start();
    BareClient& master = Player("master");
    Join(master, 1, 3);
    BareClient& hoarder = Player("hoarder");
    Join(hoarder, 1, 3);
    BareClient& third = Player("third");
    Join(third, 1, 3);
    for (int v = 0; v < 30; ++v)
        hoarder.Send(Call(v, RpcTarget::OthersBuffered));
    ASSERT_TRUE(PumpUntil([&] { return hoarder.Count<wire::Refused>() == 20; }));
    EXPECT_EQ(server->rooms().front()->bufferedCount(), 10u); // 30 over 3 members

    master.Send(Call(1000, RpcTarget::OthersBuffered));
    PumpFor(30);
    EXPECT_EQ(master.Count<wire::Refused>(), 0);
    third.Send(wire::LeaveRoom{});
    ASSERT_TRUE(PumpUntil([&] { return third.Last<wire::LeftRoom>() != nullptr; }));
    third.inbox.clear();
    Join(third, 1, 3);
    ASSERT_TRUE(PumpUntil([&] { return third.Count<wire::RpcCall>() == 11; }));
}

// Whatever a peer names itself, a log line stays one line of plain text.
TEST(LogText, EscapesWhatCouldForgeLinesOrDriveATerminal) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"plain name", "plain name"},
        {"two\nlines", "two\\nlines"},
        {"a\nforged line\r\t", "a\\nforged line\\r\\t"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"back\\slash", "back\\\\slash"},
        {"caf\xc3\xa9", "caf\\xc3\\xa9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogText(c.in), c.out) << c.out;
}

// Refusal lines are capped per address across reconnections and for all addresses
// together; every refusal is still counted.
class RefusalLines : public Abuse {
protected:
    std::shared_ptr<spdlog::logger> saved;
    std::ostringstream lines;

    void SetUp() override {
        Abuse::SetUp();
        saved = spdlog::default_logger();
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines);
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
        spdlog::set_level(spdlog::level::info);
    }
    void TearDown() override {
        spdlog::set_default_logger(saved);
        Abuse::TearDown();
    }
    int Count(const std::string& what) const {
        int n = 0;
        std::istringstream in(lines.str());
        for (std::string line; std::getline(in, line);)
            n += line.find(what) != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_F(RefusalLines, AReconnectingClientDoesNotStartItsCapAfresh) {
    Start();
    for (int round = 0; round < 3; ++round) {
        BareClient& x = Player("x\n[info] forged\x1b[2J");
        for (int i = 0; i < 15; ++i)
            x.Send(wire::LeaveRoom{}); // not in a room: refused
        ASSERT_TRUE(PumpUntil([&] { return x.Count<wire::Refused>() == 15; }));
        clients.clear();
        PumpFor(5);
    }
    EXPECT_EQ(server->metrics().rejected, 45u);
    EXPECT_EQ(Count("refused LeaveRoom"), RefusalLog::kPerAddress);
    EXPECT_EQ(Count("forged"), RefusalLog::kPerAddress); // each inside its own refusal line
    EXPECT_EQ(lines.str().find('\x1b'), std::string::npos);
}

TEST(RefusalLogCaps, PerAddressAndOverallWithinAWindow) {
    RefusalLog log;
    int held = 0, written = 0;
    for (uint32_t address = 1; address <= 20; ++address)
        for (int i = 0; i < 30; ++i)
            written += log.Allow(address, 1.0, &held) ? 1 : 0;
    EXPECT_EQ(written, RefusalLog::kOverall); // 20 addresses of 20 lines would be 400
    EXPECT_TRUE(log.Allow(99, 1.0 + RefusalLog::kWindow, &held)); // a new minute
    EXPECT_EQ(held, 20 * 30 - RefusalLog::kOverall);
}

// The server's name is in its greeting and in the names of the rooms it makes; one too
// long for either is refused at start, not found out when no client is ever welcomed.
TEST_F(Abuse, ANameTooLongToGreetWithIsRefusedAtStart) {
    config.name = std::string(RoomServer::kMaxNameLength + 1, 'n');
    RoomServer tooLong(config);
    std::string error;
    EXPECT_FALSE(tooLong.Start(&error));
    EXPECT_NE(error.find("at most"), std::string::npos) << error;

    config.name = std::string(RoomServer::kMaxNameLength, 'n');
    Start();
    BareClient& p = Player("p");
    Join(p, 1); // a room named after the server
    EXPECT_EQ(server->rooms().size(), 1u);
}

} // namespace bf::test
