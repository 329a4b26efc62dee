/*
 * Sends the server packets it cannot accept, then more calls than it allows, from one raw client
 * while two engine clients share another room. SetUp builds both rooms and waits until each is
 * ready, so a test starts with a working call path from a to b. After the bad traffic a test
 * checks the server's counters and what became of x, then has a call b again to show that their
 * room still works.
 */
#include "BareClient.h"
#include "RoomFixture.h"

namespace bf::test {

// Room one holds the engines a and b; x sits alone in a room of its own and misbehaves.
class BadInput : public RoomFixture {
protected:
    std::unique_ptr<BareClient> x;
    int viewId = 0;

    // The limits go into config before the base SetUp runs, and x comes after it because it needs
    // the server's port. x is not one of the fixture's peers, so every wait on it has to call its
    // Pump by hand.
    void SetUp() override {
        config.messagesPerSecond = 100;
        config.messageBurst = 200;
        config.floodDropLimit = 300;
        RoomFixture::SetUp();
        MatchInOrder({"a", "b"});
        viewId = peers[0]->client->Instantiate("Probe", Vec3::zero, Quat::identity)
                     ->GetComponent<NetworkView>()->viewID();
        ASSERT_TRUE(StepUntil([&] { return peers[1]->ProbeOf(viewId) != nullptr; }));

        x = std::make_unique<BareClient>(server->port());
        ASSERT_TRUE(StepUntil([&] { x->Pump(); return x->connected; }));
        x->Hello("x");
        x->Send(wire::CreateRoom{"elsewhere", {}});
        ASSERT_TRUE(StepUntil([&] { x->Pump(); return x->Last<wire::JoinedRoom>() != nullptr; }));
    }
    // a's call still reaches b.
    void ExpectRoomOneGoesOn(int value) {
        // Hits are not cleared here, so each call within a test needs a new value; a repeated one
        // could be satisfied by the earlier hit.
        peers[0]->client->GetView(viewId)->RPC("Hit", RpcTarget::Others, value);
        ASSERT_TRUE(StepUntil([&] {
            auto& hits = peers[1]->ProbeOf(viewId)->hits;
            return !hits.empty() && hits.back().value == value;
        }));
    }
};

TEST_F(BadInput, MalformedPacketsAreDroppedAndCounted) {
    ByteWriter rpc;
    wire::Encode(wire::Rpc{RpcTarget::All, 0, 1, "Hit", {NetValue("a string argument")}}, rpc);
    std::vector<uint8_t> truncated(rpc.bytes().begin(), rpc.bytes().begin() + rpc.size() / 2);
    std::vector<uint8_t> trailing = rpc.bytes();
    trailing.push_back(0);
    std::vector<uint8_t> oversized(WireLimits::kMaxPacketBytes + 1, uint8_t(wire::MsgType::Rpc));
    std::vector<uint8_t> lyingCount = {uint8_t(wire::MsgType::Stream), 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
    std::vector<uint8_t> badBool = {uint8_t(wire::MsgType::SetRoomFlags), 2, 1};
    std::vector<uint8_t> serverOnly = {uint8_t(wire::MsgType::Welcome), 1, 0, 0};
    const std::vector<uint8_t>* packets[] = {&truncated, &trailing, &oversized, &lyingCount, &badBool, &serverOnly};
    std::vector<uint8_t> unknown = {0xEE, 1, 2, 3};

    uint64_t before = server->metrics().malformed;
    for (auto* p : packets)
        x->SendRaw(*p);
    x->SendRaw(unknown);
    // Six packets from the array and the unknown one make seven, each to be counted once.
    ASSERT_TRUE(StepUntil([&] { return server->metrics().malformed == before + 7; }));
    EXPECT_FALSE(x->disconnected);
    ExpectRoomOneGoesOn(1);

    // Past the limit of unreadable packets the client is dropped.
    for (int i = 0; i < config.malformedLimit; ++i)
        x->SendRaw(unknown);
    // With the seven above, x has now sent malformedLimit + 7 unreadable packets.
    ASSERT_TRUE(StepUntil([&] { x->Pump(); return x->disconnected; }));
    EXPECT_EQ(static_cast<DisconnectCause>(x->disconnectCode), DisconnectCause::DisconnectByMalformed);
    EXPECT_EQ(server->FindRoom("elsewhere"), nullptr);
    ExpectRoomOneGoesOn(2);
}

TEST_F(BadInput, AFloodIsThrottledThenDisconnected) {
    // Calls on a scene view id of x's own room: every one is valid but for their number.
    ByteWriter rpc;
    wire::Encode(wire::Rpc{RpcTarget::Others, 0, 1, "Hit", {NetValue(0)}}, rpc);
    // The burst covers 200 of the 1000 calls and the rate adds 100 a second, so sending them in
    // one go leaves far more than the 300 that floodDropLimit tolerates.
    for (int i = 0; i < 1000; ++i)
        x->SendRaw(rpc.bytes());
    ASSERT_TRUE(StepUntil([&] { x->Pump(); return x->disconnected; }));
    EXPECT_EQ(static_cast<DisconnectCause>(x->disconnectCode), DisconnectCause::DisconnectByFlooding);
    EXPECT_GT(server->metrics().throttled, 300u);
    EXPECT_EQ(server->metrics().kicked, 1u);
    ExpectRoomOneGoesOn(3);
    EXPECT_TRUE(peers[0]->client->inRoom());
    EXPECT_TRUE(peers[1]->client->inRoom());
}

} // namespace bf::test
