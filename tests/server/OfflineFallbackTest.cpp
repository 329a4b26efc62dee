#include "RoomFixture.h"

namespace bf::test {

using OfflineFallback = RoomFixture;

// A game that finds no room online may leave the server and play offline from inside the
// failure callback. The offline answers are there at once, and their callbacks follow on
// later frames, never inside the callback that asked for them.
TEST_F(OfflineFallback, GoingOfflineInsideAServerCallbackDefersTheOfflineCallbacks) {
    Peer& p = AddPeer("alone");
    NetworkClient& c = *p.client;
    p.recorder.onConnected = [&] {
        if (!c.offlineMode())
            c.JoinRandomRoom(entry, 10);
    };
    size_t seenInside = 0;
    p.recorder.onJoinRandomFailed = [&] {
        c.Disconnect();
        c.SetOfflineMode(true);
        ASSERT_TRUE(c.CreateRoom("", {}));
        EXPECT_TRUE(c.inRoom());
        seenInside = p.recorder.events.size();
    };
    ASSERT_TRUE(StepUntil([&] { return p.recorder.Saw("joined"); }));
    std::vector<std::string> expected{"connected", "joinRandomFailed", "disconnected:DisconnectByClientLogic",
                                      "connected", "created", "joined"};
    EXPECT_EQ(p.recorder.events, expected);
    EXPECT_EQ(seenInside, 2u) << "an offline callback ran inside OnJoinRandomFailed";
    EXPECT_TRUE(c.isMasterClient());
    EXPECT_EQ(c.currentRoom()->name(), "offline room");
}

} // namespace bf::test
