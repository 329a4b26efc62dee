#include "BareClient.h"
#include "RoomFixture.h"

namespace bf::test {

// a (master, owner of a Probe) and b are engines; x speaks the protocol directly and
// tries everything a hostile client could.
class Authority : public RoomFixture {
protected:
    std::unique_ptr<BareClient> x;
    int viewId = 0;
    int32_t xActor = 0;

    void SetUp() override {
        config.peerTimeoutMs = 300; // a client that vanishes is noticed within the test
        RoomFixture::SetUp();
        MatchInOrder({"a", "b"});
        GameObject* probe = peers[0]->client->Instantiate("Probe", {1, 1, 1}, Quat::identity);
        viewId = probe->GetComponent<NetworkView>()->viewID();
        ASSERT_TRUE(StepUntil([&] { return peers[1]->ProbeOf(viewId) != nullptr; }));

        x = std::make_unique<BareClient>(server->port());
        ASSERT_TRUE(StepUntil([&] { x->Pump(); return x->connected; }));
        x->Hello("x");
        x->Send(wire::JoinRandom{entry, 10, wire::MatchmakingMode::SerialMatching, false, {}});
        ASSERT_TRUE(StepUntil([&] { x->Pump(); return x->Last<wire::JoinedRoom>() != nullptr; }));
        xActor = x->Last<wire::JoinedRoom>()->localActor;
        ASSERT_TRUE(StepUntil([&] { return peers[1]->client->currentRoom()->playerCount() == 3; }));
    }
    // Steps until the server has refused one more request than `before`.
    void ExpectRefused(uint64_t before) {
        EXPECT_TRUE(StepUntil([&] { x->Pump(); return server->metrics().rejected > before; }));
    }
};

TEST_F(Authority, StreamsDestroysAndRoleChangesOfOthersAreRefused) {
    const ServerRoom* room = server->FindRoom(peers[0]->client->currentRoom()->name());
    ASSERT_NE(room, nullptr);

    uint64_t before = server->metrics().rejected;
    ByteWriter spoofed;
    NetworkStream(spoofed).SendNext(Vector3{666, 666, 666});
    x->Send(wire::Stream{1, {{viewId, spoofed.bytes()}}}, wire::Channel::Stream);
    ExpectRefused(before);

    before = server->metrics().rejected;
    x->Send(wire::Destroy{viewId});
    ExpectRefused(before);

    before = server->metrics().rejected;
    x->Send(wire::SetMaster{xActor});
    ExpectRefused(before);

    before = server->metrics().rejected;
    x->Send(wire::SetRoomFlags{false, false});
    ExpectRefused(before);

    before = server->metrics().rejected;
    x->Send(wire::Instantiate{"Probe", {viewId + 1}, false, {}, Quat::identity, {}}); // a's id
    ExpectRefused(before);

    before = server->metrics().rejected;
    int32_t mine = x->Last<wire::JoinedRoom>()->viewIdStart;
    x->Send(wire::Instantiate{"Probe", {mine}, true, {}, Quat::identity, {}}); // room object, not master
    ExpectRefused(before);

    before = server->metrics().rejected;
    x->Send(wire::Rpc{RpcTarget::Player, 99, viewId, "Hit", {NetValue(1)}}); // no actor 99
    ExpectRefused(before);

    EXPECT_TRUE(StepUntil([&] { x->Pump(); return x->Count<wire::Refused>() == 7; }));
    EXPECT_EQ(room->master(), 1);
    EXPECT_TRUE(room->options().isOpen);
    EXPECT_EQ(room->objectCount(), 1u);
    EXPECT_TRUE(peers[0]->client->isMasterClient());
    EXPECT_NE(peers[1]->ProbeOf(viewId), nullptr);
    for (Vector3 p : peers[1]->ProbeOf(viewId)->received)
        EXPECT_NE(p.x, 666.0f);
    EXPECT_EQ(peers[1]->Views().size(), 1u);

    // The room goes on: the owner's calls and streams still arrive.
    peers[0]->client->GetView(viewId)->RPC("Hit", RpcTarget::Others, 5);
    peers[0]->client->GetView(viewId)->transform().SetPosition({2, 2, 2});
    ASSERT_TRUE(StepUntil([&] {
        Probe* p = peers[1]->ProbeOf(viewId);
        return p->hits.size() == 1 && Vec3::Distance(p->transform().position(), {2, 2, 2}) < 1e-5f;
    }));
}

TEST_F(Authority, CallsCarryTheSenderTheServerKnows) {
    // x claims nothing about itself: the server stamps its actor number on the call.
    x->Send(wire::Rpc{RpcTarget::Others, 0, viewId, "Hit", {NetValue(9)}});
    ASSERT_TRUE(StepUntil([&] { return peers[0]->ProbeOf(viewId)->hits.size() == 1; }));
    EXPECT_EQ(peers[0]->ProbeOf(viewId)->hits[0].sender, xActor);
}

TEST_F(Authority, ViewIdsAreGrantedOnceAndOnlyToTheirHolder) {
    int32_t mine = x->Last<wire::JoinedRoom>()->viewIdStart;
    x->Send(wire::Instantiate{"Probe", {mine}, false, {1, 0, 0}, Quat::identity, {}});
    ASSERT_TRUE(StepUntil([&] { return peers[1]->ProbeOf(mine) != nullptr; }));
    EXPECT_EQ(peers[1]->client->GetView(mine)->ownerActorNr(), xActor);

    uint64_t before = server->metrics().rejected;
    x->Send(wire::Instantiate{"Probe", {mine}, false, {}, Quat::identity, {}}); // same id again
    ExpectRefused(before);
    before = server->metrics().rejected;
    x->Send(wire::Instantiate{"Probe", {mine + 1, mine + 1}, false, {}, Quat::identity, {}}); // twice in one
    ExpectRefused(before);

    // x vanishes without a word: once it times out, its object goes on every peer.
    x->Vanish();
    ASSERT_TRUE(StepUntil([&] { return peers[1]->client->currentRoom()->playerCount() == 2; }, 20000));
    StepFor(2);
    EXPECT_EQ(peers[1]->ProbeOf(mine), nullptr);
}

} // namespace bf::test
