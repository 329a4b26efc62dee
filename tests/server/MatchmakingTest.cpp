/*
 * Checks which room a random join ends in, and how a client ends up when nothing answers its
 * connect. Matched peers try a random join first and create a room with the same entry when that
 * fails, so room names and recorded events tell which way each one went. The last test drops the
 * fixture's server and steps an engine by hand.
 */
#include "RoomFixture.h"

namespace bf::test {

using Matchmaking = RoomFixture;

TEST_F(Matchmaking, SameEntryMeetsAndTheFirstIsMaster) {
    NetProperties other{{"key", NetValue("QuillonTypeGameDeathmatchSizeRoom10")}};
    Peer& a = AddMatchedPeer("a");
    // a must be in its room before b connects; if both searched at once, each could fail and
    // create a room of its own.
    ASSERT_TRUE(StepUntil([&] { return a.client->inRoom(); }));
    Peer& b = AddMatchedPeer("b");
    Peer& c = AddMatchedPeer("c", other);
    ASSERT_TRUE(StepUntil([&] { return b.client->inRoom() && c.client->inRoom(); }));

    EXPECT_TRUE(a.recorder.Saw("joinRandomFailed"));
    EXPECT_TRUE(a.recorder.Saw("created"));
    EXPECT_TRUE(a.client->isMasterClient());
    EXPECT_EQ(a.client->localActorNumber(), 1);

    EXPECT_EQ(b.client->currentRoom()->name(), a.client->currentRoom()->name());
    EXPECT_FALSE(b.recorder.Saw("created"));
    EXPECT_FALSE(b.client->isMasterClient());
    EXPECT_EQ(b.client->masterClient()->nickName, "a");
    // b being in the room does not mean a has heard of it yet, so a's own player count is awaited
    // before its list is read.
    ASSERT_TRUE(StepUntil([&] { return a.client->currentRoom()->playerCount() == 2; }));
    EXPECT_TRUE(a.recorder.Saw("playerEntered"));
    EXPECT_EQ(a.client->currentRoom()->players()[1].nickName, "b");

    EXPECT_NE(c.client->currentRoom()->name(), a.client->currentRoom()->name());
    EXPECT_TRUE(c.client->isMasterClient());
    EXPECT_EQ(server->roomCount(), 2u);
    EXPECT_STREQ(a.client->stateName(), "Joined");
}

TEST_F(Matchmaking, AnotherVersionAClosedRoomOrAnUnlistedKeyIsNeverJoined) {
    Peer& a = AddMatchedPeer("a");
    ASSERT_TRUE(StepUntil([&] { return a.client->inRoom(); }));
    // Empty properties fall back to the fixture's entry, which leaves the version as the only
    // difference in what old asks for.
    Peer& old = AddMatchedPeer("old", {}, "1.2");
    ASSERT_TRUE(StepUntil([&] { return old.client->inRoom(); }));
    EXPECT_NE(old.client->currentRoom()->name(), a.client->currentRoom()->name());

    ASSERT_TRUE(a.client->SetRoomOpen(false));
    // The server's own copy of the room is watched here, since a late peer added before the server
    // has closed it could still be matched into it.
    ASSERT_TRUE(StepUntil([&] { return !server->FindRoom(a.client->currentRoom()->name())->options().isOpen; }));
    Peer& late = AddMatchedPeer("late");
    ASSERT_TRUE(StepUntil([&] { return late.client->inRoom(); }));
    EXPECT_NE(late.client->currentRoom()->name(), a.client->currentRoom()->name());
    EXPECT_TRUE(late.client->isMasterClient());

    // A room whose entry is not listed in the lobby is invisible to matchmaking.
    Peer& hidden = AddPeer("hidden");
    ASSERT_TRUE(StepUntil([&] { return hidden.client->isConnected(); }));
    RoomOptions unlisted;
    unlisted.maxPlayers = 4;
    unlisted.customProperties = {{"mode", NetValue(7)}};
    ASSERT_TRUE(hidden.client->CreateRoom("", unlisted));
    ASSERT_TRUE(StepUntil([&] { return hidden.client->inRoom(); }));
    Peer& seeker = AddPeer("seeker");
    ASSERT_TRUE(StepUntil([&] { return seeker.client->isConnected(); }));
    seeker.client->JoinRandomRoom({{"mode", NetValue(7)}}, 0);
    ASSERT_TRUE(StepUntil([&] { return seeker.recorder.Saw("joinRandomFailed"); }));
    EXPECT_FALSE(seeker.client->inRoom());
    EXPECT_STREQ(seeker.client->stateName(), "ConnectedToMasterServer");
}

TEST_F(Matchmaking, NoServerAtTheAddressEndsInDisconnected) {
    Peer& a = AddPeer("a");
    ASSERT_TRUE(StepUntil([&] { return a.client->isConnected(); }));
    uint16_t port = server->port();
    server.reset(); // a port that answered once and now nothing listens on
    // The reference a points into peers, so nothing below may use it.
    peers.clear();

    // Built by hand because Settings() and Step() both go through server, which is null by now.
    auto engine = std::make_unique<Engine>();
    auto& client = engine->AddSubsystem<NetworkClient>(*engine);
    Recorder recorder;
    client.AddCallbackTarget(&recorder);
    NetworkSettings s;
    s.port = port;
    s.hostWhenAbsent = false;
    s.loopbackTimeoutSeconds = 0.05f;
    ASSERT_TRUE(client.ConnectUsingSettings(s, "1.3"));
    EXPECT_STREQ(client.stateName(), "ConnectingToMasterServer");
    // 400 frames give about 3.3 s of engine time and at least 0.4 s of real time, both far beyond
    // the 0.05 s timeout.
    for (int i = 0; i < 400 && !recorder.Saw("disconnected:ExceptionOnConnect"); ++i) {
        engine->Frame(1.0f / 120.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(recorder.Saw("disconnected:ExceptionOnConnect"));
    EXPECT_EQ(client.state(), ClientState::Disconnected);
}

} // namespace bf::test
