/*
 * Checks where remote calls and streamed state end up when three engine clients share a room.
 * SetUp waits until b and c hold their copies of a's Probe, since calls and positions are read
 * from those copies. Each test then acts through one peer's view, steps the fixture until the
 * effect has arrived, and compares the copies. Where something must not arrive, the test steps on
 * for a while before it looks.
 */
#include "RoomFixture.h"

namespace bf::test {

// Three peers a (actor 1, master), b, c in one room, and a Probe owned by a.
class Delivery : public RoomFixture {
protected:
    int viewId = 0;
    void SetUp() override {
        RoomFixture::SetUp();
        MatchInOrder({"a", "b", "c"});
        GameObject* probe = peers[0]->client->Instantiate("Probe", Vec3::zero, Quat::identity);
        ASSERT_NE(probe, nullptr);
        viewId = probe->GetComponent<NetworkView>()->viewID();
        ASSERT_TRUE(StepUntil([&] { return peers[1]->ProbeOf(viewId) && peers[2]->ProbeOf(viewId); }));
    }
    // Dereferences without a check, so it may be used only while that peer still has its copy; a
    // test that destroys the Probe must look it up by id instead.
    Probe& ProbeAt(int peer) { return *peers[peer]->ProbeOf(viewId); }
};

// Peers are given by index from 0, while actor numbers start at 1, so index 2 stands for actor 3.
struct TargetCase {
    const char* name;
    int sender;            // index of the sending peer
    RpcTarget target;
    int player;            // index of the addressed peer for RpcTarget::Player
    std::vector<int> reach;
    bool runsAtOnce;       // on the sender, inside the call
};

TEST_F(Delivery, EachTargetReachesExactlyItsPeers) {
    const TargetCase cases[] = {
        {"All", 0, RpcTarget::All, 0, {0, 1, 2}, true},
        {"Others", 0, RpcTarget::Others, 0, {1, 2}, false},
        {"MasterClient from the master", 0, RpcTarget::MasterClient, 0, {0}, true},
        {"MasterClient from another", 1, RpcTarget::MasterClient, 0, {0}, false},
        {"AllViaServer", 0, RpcTarget::AllViaServer, 0, {0, 1, 2}, false},
        {"AllBuffered", 1, RpcTarget::AllBuffered, 0, {0, 1, 2}, true},
        {"OthersBuffered", 1, RpcTarget::OthersBuffered, 0, {0, 2}, false},
        {"Player c", 0, RpcTarget::Player, 2, {2}, false},
        {"Player self", 1, RpcTarget::Player, 1, {1}, true},
    };
    int value = 0;
    for (const TargetCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Each case sends its own number, 1 to 9, and starts from empty hit lists, so a late hit
        // from an earlier case cannot pass for the expected one.
        ++value;
        for (int i = 0; i < 3; ++i)
            ProbeAt(i).hits.clear();
        NetworkView* view = peers[tc.sender]->client->GetView(viewId);
        // A call to one player goes through the overload that takes a player, looked up by actor
        // number, hence the + 1.
        if (tc.target == RpcTarget::Player)
            view->RPC("Hit", *peers[tc.sender]->client->currentRoom()->GetPlayer(tc.player + 1), value);
        else
            view->RPC("Hit", tc.target, value);
        // Checked before any step: a hit seen here can only have run inside the RPC call itself.
        EXPECT_EQ(ProbeAt(tc.sender).hits.size(), tc.runsAtOnce ? 1u : 0u);

        ASSERT_TRUE(StepUntil([&] {
            for (int i : tc.reach)
                if (ProbeAt(i).hits.empty())
                    return false;
            return true;
        }));
        StepFor(30); // anything misdirected would arrive by now
        // Exactly one hit is required at each expected peer, so a sender that ran the call at once
        // and then got it back from the server would fail with two.
        for (int i = 0; i < 3; ++i) {
            bool expected = std::find(tc.reach.begin(), tc.reach.end(), i) != tc.reach.end();
            ASSERT_EQ(ProbeAt(i).hits.size(), expected ? 1u : 0u) << "peer " << i;
            if (expected) {
                EXPECT_EQ(ProbeAt(i).hits[0].value, value);
                EXPECT_EQ(ProbeAt(i).hits[0].sender, tc.sender + 1);
            }
        }
    }
}

// a sends 100 to 109 and b sends 200 to 209. Steps run only after rounds 0, 3, 6 and 9, so calls
// from both senders are pending together and the merged order is not settled by the test.
TEST_F(Delivery, AllViaServerArrivesInOneOrderEverywhereIncludingTheSenders) {
    for (int i = 0; i < 10; ++i) {
        peers[0]->client->GetView(viewId)->RPC("Hit", RpcTarget::AllViaServer, 100 + i);
        peers[1]->client->GetView(viewId)->RPC("Hit", RpcTarget::AllViaServer, 200 + i);
        if (i % 3 == 0)
            Step();
    }
    ASSERT_TRUE(StepUntil([&] {
        return ProbeAt(0).hits.size() == 20 && ProbeAt(1).hits.size() == 20 && ProbeAt(2).hits.size() == 20;
    }));
    // Which interleaving comes out is left open; only agreement between the three peers is
    // required.
    EXPECT_EQ(ProbeAt(0).values(), ProbeAt(1).values());
    EXPECT_EQ(ProbeAt(0).values(), ProbeAt(2).values());
    // Each sender's own calls keep their order within the merged one.
    std::vector<int> fromA;
    for (int v : ProbeAt(2).values())
        if (v < 200)
            fromA.push_back(v);
    EXPECT_TRUE(std::is_sorted(fromA.begin(), fromA.end()));
}

TEST_F(Delivery, OnlyTheControllerStreamsAndOthersFollow) {
    peers[0]->client->GetView(viewId)->transform().SetPosition({1, 2, 3});
    ASSERT_TRUE(StepUntil([&] {
        return Vec3::Distance(ProbeAt(1).transform().position(), {1, 2, 3}) < 1e-5f &&
               Vec3::Distance(ProbeAt(2).transform().position(), {1, 2, 3}) < 1e-5f;
    }));
    // A non-controller moving its copy streams nothing: the owner's copy stays put.
    ProbeAt(1).transform().SetPosition({9, 9, 9});
    StepFor(30);
    // The owner never receives a stream for its own Probe, so b's move to 9, 9, 9 must leave no
    // trace here or, through a, at c.
    EXPECT_TRUE(ProbeAt(0).received.empty());
    EXPECT_LT(Vec3::Distance(ProbeAt(0).transform().position(), {1, 2, 3}), 1e-5f);
    EXPECT_LT(Vec3::Distance(ProbeAt(2).transform().position(), {1, 2, 3}), 1e-5f);
}

TEST_F(Delivery, AViewDestroyedInsideItsOwnStreamCallbackEndsTheSendCleanly) {
    // A second streaming object, so the send goes on past the one that dies.
    GameObject* other = peers[0]->client->Instantiate("Probe", Vec3::zero, Quat::identity);
    ASSERT_NE(other, nullptr);
    int otherId = other->GetComponent<NetworkView>()->viewID();
    // The object was instantiated at zero and moved afterwards, so a copy at 4, 5, 6 shows that
    // its stream got through although the first Probe was destroyed during the send.
    other->transform().SetPosition({4, 5, 6});
    ProbeAt(0).destroyWhenWriting = true;
    ASSERT_TRUE(StepUntil([&] {
        Probe* copy = peers[1]->ProbeOf(otherId);
        return copy && Vec3::Distance(copy->transform().position(), {4, 5, 6}) < 1e-5f;
    }));
    EXPECT_EQ(peers[0]->client->GetView(viewId), nullptr);
}

} // namespace bf::test
