/*
 * Checks what a player who joins late is given of a room's past. Each test builds up objects and
 * buffered calls with two peers, removes some of the sources, and waits until the removal is known
 * before the newcomer is added. The values recorded on the newcomer's copies then show which calls
 * were replayed.
 */
#include "RoomFixture.h"

namespace bf::test {

using LateJoin = RoomFixture;

TEST_F(LateJoin, ReceivesLiveObjectsAndBufferedCallsButNotThoseOfDestroyedViews) {
    MatchInOrder({"a", "b"});
    NetworkClient& a = *peers[0]->client;
    GameObject* kept = a.Instantiate("Probe", {1, 0, 0}, Quat::identity, {NetValue(42)});
    GameObject* room = a.InstantiateRoomObject("Probe", {2, 0, 0}, Quat::identity);
    GameObject* gone = a.Instantiate("Probe", {3, 0, 0}, Quat::identity);
    ASSERT_TRUE(kept && room && gone);
    // The ids are taken while all three objects exist; after Destroy, gone must not be touched and
    // only its id is used.
    int keptId = kept->GetComponent<NetworkView>()->viewID();
    int roomId = room->GetComponent<NetworkView>()->viewID();
    int goneId = gone->GetComponent<NetworkView>()->viewID();
    kept->GetComponent<NetworkView>()->RPC("Hit", RpcTarget::AllBuffered, 1);
    room->GetComponent<NetworkView>()->RPC("Hit", RpcTarget::OthersBuffered, 2);
    gone->GetComponent<NetworkView>()->RPC("Hit", RpcTarget::AllBuffered, 3);
    kept->GetComponent<NetworkView>()->RPC("Hit", RpcTarget::All, 4); // not buffered
    ASSERT_TRUE(StepUntil([&] { return peers[1]->ProbeOf(goneId) != nullptr; }));
    ASSERT_TRUE(a.Destroy(gone));
    ASSERT_TRUE(StepUntil([&] { return peers[1]->ProbeOf(goneId) == nullptr; }));

    Peer& late = AddMatchedPeer("late");
    ASSERT_TRUE(StepUntil([&] { return late.ProbeOf(keptId) && late.ProbeOf(roomId); }));
    // Further steps give a wrongly replayed 3 or 4 time to show up before the exact comparison.
    StepFor(20);
    EXPECT_EQ(late.ProbeOf(keptId)->values(), std::vector<int>{1});
    EXPECT_EQ(late.ProbeOf(roomId)->values(), std::vector<int>{2});
    EXPECT_EQ(late.ProbeOf(goneId), nullptr);
    // Counts every view, so a copy of the destroyed object under another id would be noticed too.
    EXPECT_EQ(late.Views().size(), 2u);

    NetworkView* copy = late.client->GetView(keptId);
    // The newcomer's copy still belongs to actor 1, with the data and position given at its
    // creation.
    EXPECT_EQ(copy->ownerActorNr(), 1);
    EXPECT_FALSE(copy->isMine());
    EXPECT_EQ(copy->instantiationData().size(), 1u);
    EXPECT_EQ(*copy->instantiationData().Get<int32_t>(0), 42);
    EXPECT_TRUE(late.client->GetView(roomId)->isRoomObject());
    EXPECT_LT(Vec3::Distance(copy->transform().position(), {1, 0, 0}), 1e-5f);
}

TEST_F(LateJoin, BufferedCallsOfAPlayerWhoLeftAreNotReplayed) {
    MatchInOrder({"a", "b"});
    GameObject* room = peers[0]->client->InstantiateRoomObject("Probe", Vec3::zero, Quat::identity);
    int roomId = room->GetComponent<NetworkView>()->viewID();
    ASSERT_TRUE(StepUntil([&] { return peers[1]->ProbeOf(roomId) != nullptr; }));
    peers[1]->client->GetView(roomId)->RPC("Hit", RpcTarget::AllBuffered, 7);
    peers[0]->client->GetView(roomId)->RPC("Hit", RpcTarget::AllBuffered, 8);
    // a's own 8 runs at once, so the second hit is b's 7 coming through the server. That proves
    // the server had the call before b leaves.
    ASSERT_TRUE(StepUntil([&] { return peers[0]->ProbeOf(roomId)->hits.size() == 2; }));
    peers[1]->client->Disconnect();
    // The newcomer may join only after the room has dropped b; earlier, 7 could still rightly be
    // replayed.
    ASSERT_TRUE(StepUntil([&] { return peers[0]->client->currentRoom()->playerCount() == 1; }));

    Peer& late = AddMatchedPeer("late");
    ASSERT_TRUE(StepUntil([&] { return late.ProbeOf(roomId) != nullptr; }));
    StepFor(20);
    EXPECT_EQ(late.ProbeOf(roomId)->values(), std::vector<int>{8});
}

} // namespace bf::test
