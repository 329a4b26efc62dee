/*
 * Checks who holds the master role in a three-player room and what comes with it. Both tests seat
 * a, b and c in that order, so their actor numbers are 1, 2 and 3 and a starts as master. One test
 * removes the master by disconnecting it; the other has it pass the role on, after another
 * player's attempts are refused.
 */
#include "RoomFixture.h"

namespace bf::test {

using MasterClient = RoomFixture;

TEST_F(MasterClient, WhenTheMasterLeavesTheNextPlayerTakesOverItsRoomObjects) {
    MatchInOrder({"a", "b", "c"});
    NetworkClient& a = *peers[0]->client;
    GameObject* room = a.InstantiateRoomObject("Probe", Vec3::zero, Quat::identity);
    GameObject* owned = a.Instantiate("Probe", Vec3::zero, Quat::identity);
    int roomId = room->GetComponent<NetworkView>()->viewID();
    int ownedId = owned->GetComponent<NetworkView>()->viewID();
    // Both objects must exist on c before a leaves, or the null check at the end would pass for
    // one that never arrived there.
    ASSERT_TRUE(StepUntil([&] { return peers[2]->ProbeOf(roomId) && peers[2]->ProbeOf(ownedId); }));
    EXPECT_FALSE(peers[1]->client->GetView(roomId)->isMine());

    a.Disconnect();
    Peer& b = *peers[1];
    Peer& c = *peers[2];
    ASSERT_TRUE(StepUntil([&] { return b.recorder.masterSwitches == 1 && c.recorder.masterSwitches == 1; }));
    EXPECT_EQ(b.recorder.lastMaster, 2);
    EXPECT_EQ(c.recorder.lastMaster, 2);
    EXPECT_TRUE(b.client->isMasterClient());
    EXPECT_TRUE(b.recorder.Saw("playerLeft"));
    EXPECT_TRUE(b.client->GetView(roomId)->isMine());
    EXPECT_FALSE(c.client->GetView(roomId)->isMine());
    StepFor(2); // the end-of-frame destruction of the leaver's object
    EXPECT_EQ(b.ProbeOf(ownedId), nullptr);
    EXPECT_EQ(c.ProbeOf(ownedId), nullptr);

    // The new master now streams the room object.
    b.client->GetView(roomId)->transform().SetPosition({5, 0, 5});
    ASSERT_TRUE(StepUntil([&] { return Vec3::Distance(c.ProbeOf(roomId)->transform().position(), {5, 0, 5}) < 1e-5f; }));
}

TEST_F(MasterClient, OnlyTheMasterHandsTheRoleOver) {
    MatchInOrder({"a", "b", "c"});
    NetworkClient& b = *peers[1]->client;
    EXPECT_FALSE(b.SetMasterClient(*b.currentRoom()->GetPlayer(2)));
    EXPECT_FALSE(b.SetRoomOpen(false));

    NetworkClient& a = *peers[0]->client;
    const NetworkPlayer* next = a.currentRoom()->GetNext(a.localActorNumber());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->actorNumber, 2);
    // GetNext names actor 2 but the role goes to 3, so plain join order cannot produce the
    // expected result.
    ASSERT_TRUE(a.SetMasterClient(*a.currentRoom()->GetPlayer(3)));
    // lastMaster starts at 0 in every recorder, so this waits until each peer, the old master
    // included, has had its own callback.
    ASSERT_TRUE(StepUntil([&] {
        for (auto& p : peers)
            if (p->recorder.lastMaster != 3)
                return false;
        return true;
    }));
    EXPECT_TRUE(peers[2]->client->isMasterClient());
    EXPECT_FALSE(a.isMasterClient());
    EXPECT_EQ(peers[0]->recorder.masterSwitches, 1);
}

} // namespace bf::test
