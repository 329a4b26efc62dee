/*
 * Plays a server that completes the handshake and grants a room, but hands out view ids the client
 * must not use. The test fills in reply, ServeFake sends it as the answer to CreateRoom, and a
 * real NetworkClient receives it. The client is expected to enter the room and yet refuse to
 * instantiate anything.
 */
#include "RoomFixture.h"

namespace bf::test {

// An engine's client against a server that speaks the protocol but lies in its grants.
class HostileServer : public RoomFixture {
protected:
    std::unique_ptr<NetHost> fake;
    wire::JoinedRoom reply;

    void SetUp() override {
        RoomFixture::SetUp();
        std::string error;
        fake = NetHost::Listen("127.0.0.1", 0, 4, &error);
        ASSERT_TRUE(fake) << error;
    }
    void TearDown() override {
        RoomFixture::TearDown();
        fake.reset();
    }
    // Has to be called again and again, as nothing else services the fake host. Hello and
    // CreateRoom get an answer; for other messages out stays empty and nothing is sent.
    void ServeFake() {
        fake->Service([&](const NetEvent& e) {
            if (e.type != NetEvent::Type::Receive)
                return;
            wire::ClientMessage m;
            if (!wire::DecodeClientMessage(e.data, m))
                return;
            ByteWriter out;
            if (std::holds_alternative<wire::Hello>(m))
                wire::Encode(wire::Welcome{WireLimits::kProtocolVersion, "fake"}, out);
            else if (std::holds_alternative<wire::CreateRoom>(m))
                wire::Encode(reply, out);
            if (out.size() > 0)
                NetHost::Send(e.peer, wire::Channel::Reliable, out.bytes());
        });
        fake->Flush();
    }
};

TEST_F(HostileServer, ViewIdsGrantedOutsideTheDynamicRangeAreNotUsed) {
    struct Case {
        const char* what;
        int32_t start;
        uint32_t count;
    };
    // The last case starts at a valid id, but its end wraps in 32 bits: start + UINT32_MAX equals
    // start - 1. The third leaves only 11 ids up to INT32_MAX.
    const Case cases[] = {
        {"scene view ids", 5, WireLimits::kViewIdBlock},
        {"negative ids", -300, WireLimits::kViewIdBlock},
        {"a block past the largest id", INT32_MAX - 10, WireLimits::kViewIdBlock},
        {"a count that wraps", WireLimits::kFirstDynamicViewId, UINT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, then filled so that only the id block is wrong: actor 1 is the
        // local player, the master and the sole member.
        reply = {};
        reply.roomName = "lies";
        reply.options.maxPlayers = 4;
        reply.localActor = 1;
        reply.masterActor = 1;
        reply.players = {{1, "a", {}}};
        reply.viewIdStart = c.start;
        reply.viewIdCount = c.count;

        auto peer = std::make_unique<Peer>();
        peer->engine = std::make_unique<Engine>(EngineOptions{1, true});
        RegisterTestContent(*peer->engine);
        peer->client = &peer->engine->AddSubsystem<NetworkClient>(*peer->engine);
        NetworkSettings settings = Settings();
        settings.port = fake->port();
        NetworkClient* client = peer->client;
        ASSERT_TRUE(client->ConnectUsingSettings(settings, "1.3"));
        // This peer is not added to the fixture's list, so the predicate serves the fake and runs
        // the engine's frames itself. CreateRoom has to wait until the client reports that it is
        // connected.
        ASSERT_TRUE(StepUntil([&] {
            ServeFake();
            peer->engine->Frame(1.0f / 120.0f);
            if (client->state() == ClientState::ConnectedToMasterServer)
                client->CreateRoom("lies", {});
            return client->inRoom();
        }));
        EXPECT_EQ(client->Instantiate("Probe", Vec3::zero, Quat::identity), nullptr);
        client->Disconnect();
        // Gives the disconnect a few rounds to go through before this engine is destroyed and the
        // next case connects.
        for (int i = 0; i < 5; ++i) {
            ServeFake();
            peer->engine->Frame(1.0f / 120.0f);
        }
    }
}

} // namespace bf::test
