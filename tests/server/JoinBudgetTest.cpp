#include "BareClient.h"
#include "RoomFixture.h"

namespace bf::test {

// A JoinedRoom carries every member's properties in one packet. Clients that pile up
// properties must not leave the server unable to tell a joiner about the room.
class JoinBudget : public RoomFixture {
protected:
    std::unique_ptr<BareClient> Connect(const std::string& nick) {
        auto c = std::make_unique<BareClient>(server->port());
        EXPECT_TRUE(StepUntil([&] { c->Pump(); return c->connected; }));
        c->Hello(nick);
        return c;
    }
    // `count` properties of `length` characters, keys from `first` on; each message stays
    // within a packet, so the whole set is sent in halves.
    static wire::SetPlayerProps Bulky(int first, int count, size_t length) {
        wire::SetPlayerProps m;
        for (int i = first; i < first + count; ++i)
            m.properties.emplace(fmt::format("k{:02}", i), NetValue(std::string(length, 'p')));
        return m;
    }
    // Sends `m` and steps until the server has refused or stopped hearing new requests.
    void SendAndSettle(BareClient& c, const wire::SetPlayerProps& m) {
        uint64_t in = server->metrics().messagesIn;
        c.Send(m);
        ASSERT_TRUE(StepUntil([&] { c.Pump(); return server->metrics().messagesIn > in; }));
        StepFor(5);
        c.Pump();
    }
    static wire::RoomOptions Open() {
        wire::RoomOptions o;
        o.maxPlayers = 4;
        return o;
    }
};

TEST_F(JoinBudget, AMemberCannotGrowItsPropertiesPastWhatAJoinerCanBeSent) {
    auto x = Connect("x");
    x->Send(wire::CreateRoom{"crowded", Open()});
    ASSERT_TRUE(StepUntil([&] { x->Pump(); return x->Last<wire::JoinedRoom>() != nullptr; }));

    SendAndSettle(*x, Bulky(0, 15, 900));
    EXPECT_EQ(x->Count<wire::Refused>(), 0); // half of them fit well
    SendAndSettle(*x, Bulky(15, 15, 900));
    const wire::Refused* refused = x->Last<wire::Refused>();
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->request, wire::MsgType::SetPlayerProps);

    // A newcomer is still told about the room, and about x with what it was allowed.
    auto y = Connect("y");
    y->Send(wire::JoinRandom{{}, 0, wire::MatchmakingMode::SerialMatching, false, {}});
    ASSERT_TRUE(StepUntil([&] { y->Pump(); return y->Last<wire::JoinedRoom>() != nullptr; }));
    const wire::JoinedRoom& joined = *y->Last<wire::JoinedRoom>();
    EXPECT_EQ(joined.roomName, "crowded");
    ASSERT_EQ(joined.players.size(), 2u);
    EXPECT_EQ(joined.players[0].customProperties.size(), 15u);
}

TEST_F(JoinBudget, AClientWhoseOwnPropertiesCannotBeSentIsRefusedNotHalfJoined) {
    auto host = Connect("host");
    host->Send(wire::CreateRoom{"plain", Open()});
    ASSERT_TRUE(StepUntil([&] { host->Pump(); return host->Last<wire::JoinedRoom>() != nullptr; }));

    // In the lobby the server keeps up to its maximum count of properties, whatever their size.
    auto z = Connect("z");
    SendAndSettle(*z, Bulky(0, 15, 900));
    SendAndSettle(*z, Bulky(15, 15, 900));
    ASSERT_EQ(z->Count<wire::Refused>(), 0);

    const ServerRoom* plain = server->FindRoom("plain");
    ASSERT_NE(plain, nullptr);
    struct Case {
        const char* what;
        std::function<void()> send;
        wire::MsgType request;
    };
    const Case cases[] = {
        {"join random",
         [&] { z->Send(wire::JoinRandom{{}, 0, wire::MatchmakingMode::SerialMatching, false, {}}); },
         wire::MsgType::JoinRandom},
        {"create", [&] { z->Send(wire::CreateRoom{"own", Open()}); }, wire::MsgType::CreateRoom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int before = z->Count<wire::JoinFailed>();
        c.send();
        ASSERT_TRUE(StepUntil([&] { z->Pump(); return z->Count<wire::JoinFailed>() > before; }));
        EXPECT_EQ(z->Last<wire::JoinFailed>()->request, c.request);
        EXPECT_EQ(z->Count<wire::JoinedRoom>(), 0);
        EXPECT_EQ(plain->members().size(), 1u);
        EXPECT_EQ(server->roomCount(), 1u); // no room left behind without members
    }
}

} // namespace bf::test

namespace bf::test {

// What a room keeps to replay to joiners is bounded in bytes, not only in count.
class ReplayBudget : public JoinBudget {
protected:
    void SetUp() override {
        config.maxReplayBytesPerRoom = 8 * 1024;
        JoinBudget::SetUp();
    }
};

TEST_F(ReplayBudget, ObjectsAndBufferedCallsStopAtTheRoomsByteBudgetAndDestroyingFreesIt) {
    auto x = Connect("x");
    x->Send(wire::CreateRoom{"hoard", Open()});
    ASSERT_TRUE(StepUntil([&] { x->Pump(); return x->Last<wire::JoinedRoom>() != nullptr; }));
    const int32_t first = x->Last<wire::JoinedRoom>()->viewIdStart;
    const ServerRoom* room = server->FindRoom("hoard");
    ASSERT_NE(room, nullptr);
    const std::vector<NetValue> bulk{NetValue(std::string(900, 'd'))};

    auto settle = [&](auto message) {
        uint64_t in = server->metrics().messagesIn;
        x->Send(message);
        ASSERT_TRUE(StepUntil([&] { x->Pump(); return server->metrics().messagesIn > in; }));
        StepFor(3);
        x->Pump();
    };
    for (int i = 0; i < 12; ++i)
        settle(wire::Instantiate{"Probe", {first + i}, false, {}, Quat::identity, bulk});
    EXPECT_EQ(room->objectCount(), 8u); // some 930 bytes each
    EXPECT_LE(room->replayBytes(), config.maxReplayBytesPerRoom);
    EXPECT_EQ(x->Count<wire::Refused>(), 4);

    // Buffered calls share the budget; unbuffered ones are not kept and still go.
    settle(wire::Rpc{RpcTarget::OthersBuffered, 0, first, "Hit", bulk});
    EXPECT_EQ(x->Count<wire::Refused>(), 5);
    EXPECT_EQ(room->bufferedCount(), 0u);
    settle(wire::Rpc{RpcTarget::Others, 0, first, "Hit", bulk});
    EXPECT_EQ(x->Count<wire::Refused>(), 5);

    // A destroyed object gives its bytes back, and a refused Instantiate kept its ids.
    settle(wire::Destroy{first});
    settle(wire::Instantiate{"Probe", {first + 8}, false, {}, Quat::identity, bulk});
    EXPECT_EQ(x->Count<wire::Refused>(), 5);
    EXPECT_EQ(room->objectCount(), 8u);
    EXPECT_LE(room->replayBytes(), config.maxReplayBytesPerRoom);
}

} // namespace bf::test
