/*
 * Checks how a room is keyed, set up and found, and how send rates follow from the physics step.
 * In the matchmaking test a connected client asks for a random room with its key, and creates one
 * only when that fails. Where a client ends up therefore depends on the rooms that exist when it
 * asks, so clients are added one after another.
 */
#include <cmath>
#include <limits>

#include "network/Matchmaking.h"
#include "network/SendRates.h"
#include "server/RoomFixture.h"
#include "support/LogCapture.h"

namespace bf::test {

TEST(Matchmaking, TheKeyNamesModeAndSizeAndMakesTheRoomsOneProperty) {
    EXPECT_EQ(Matchmaking::Key("Deathmatch", 10), "QuillonTypeGameDeathmatchSizeRoom10");
    EXPECT_EQ(Matchmaking::Key("BattleRoyale", 10), "QuillonTypeGameBattleRoyaleSizeRoom10");
    EXPECT_EQ(Matchmaking::Key("BattleRoyale", 2), "QuillonTypeGameBattleRoyaleSizeRoom2");

    Matchmaking room(Matchmaking::Key("Deathmatch", 10), 10);
    RoomOptions options = room.roomOptions();
    EXPECT_EQ(options.maxPlayers, 10);
    // The key is both the name and the value of the property, and the same text is the one entry
    // listed in the lobby.
    EXPECT_EQ(options.customProperties, (NetProperties{{room.key(), NetValue(room.key())}}));
    EXPECT_EQ(options.propertiesListedInLobby, std::vector<std::string>{room.key()});
    EXPECT_TRUE(options.isOpen && options.isVisible);
}

TEST(Matchmaking, TheGameVersionIsTheVersionByteAndTheSceneIndex) {
    EXPECT_EQ(Matchmaking::GameVersion(1, 3), "1.3");
    EXPECT_EQ(Matchmaking::GameVersion(255, 0), "255.0");
    EXPECT_EQ(Matchmaking::GameVersion(0, 12), "0.12");
}

// The requests against a real server: the first client of a mode creates the room and is
// its master, the next of the same mode joins it, one of another mode never does.
TEST_F(RoomFixture, ClientsOfOneModeShareARoomAndOtherModesNever) {
    auto match = [&](const char* nick, const char* mode) -> Peer& {
        Peer& p = AddPeer(nick);
        NetworkClient* c = p.client;
        Matchmaking room(Matchmaking::Key(mode, 10), 10);
        // Both callbacks hold their own copy of room, because they stay on the recorder after this
        // lambda returns and its local is gone.
        p.recorder.onConnected = [c, room] { EXPECT_TRUE(room.JoinRandomRoom(*c)); };
        p.recorder.onJoinRandomFailed = [c, room] { EXPECT_TRUE(room.CreateRoom(*c)); };
        // Waiting here keeps the order: the second Deathmatch client asks only once the first
        // one's room exists, so its random join finds that room instead of failing.
        EXPECT_TRUE(StepUntil([&] { return c->inRoom(); })) << nick;
        return p;
    };
    Peer& first = match("first", "Deathmatch");
    Peer& second = match("second", "Deathmatch");
    Peer& other = match("other", "BattleRoyale");

    const NetworkRoom& room = *first.client->currentRoom();
    EXPECT_TRUE(first.recorder.Saw("joinRandomFailed"));
    EXPECT_TRUE(first.client->isMasterClient());
    EXPECT_EQ(room.maxPlayers(), 10);
    EXPECT_EQ(room.customProperties().at("QuillonTypeGameDeathmatchSizeRoom10"),
              NetValue("QuillonTypeGameDeathmatchSizeRoom10"));
    EXPECT_EQ(room.propertiesListedInLobby(), std::vector<std::string>{"QuillonTypeGameDeathmatchSizeRoom10"});

    EXPECT_FALSE(second.recorder.Saw("joinRandomFailed"));
    EXPECT_EQ(second.client->currentRoom()->name(), room.name());
    EXPECT_TRUE(other.recorder.Saw("joinRandomFailed"));
    EXPECT_NE(other.client->currentRoom()->name(), room.name());
    EXPECT_TRUE(other.client->isMasterClient());
}

TEST_F(RoomFixture, ARoomSizeThatIsNoByteAsksForNothing) {
    Peer& p = AddPeer("p");
    ASSERT_TRUE(StepUntil([&] { return p.client->isConnected(); }));
    LogCapture log;
    // The values just outside a byte's 0 to 255. The client is already connected, so a false
    // result cannot come from a missing connection.
    for (int size : {-1, 256}) {
        Matchmaking room(Matchmaking::Key("Deathmatch", size), size);
        EXPECT_FALSE(room.JoinRandomRoom(*p.client));
        EXPECT_FALSE(room.CreateRoom(*p.client));
    }
    EXPECT_NE(log.Text().find("room size 256 of 'QuillonTypeGameDeathmatchSizeRoom256' does not fit in a byte"),
              std::string::npos)
        << log.Text();
    StepFor(20);
    EXPECT_FALSE(p.client->inRoom());
}

TEST(SendRates, FollowThePhysicsStepRoundedTowardZero) {
    struct Case {
        float step;
        SendRates rates;
    };
    // The send rate is 1000 over the step in milliseconds, cut to a whole number, and the
    // serialization rate is half of that, cut again. For 0.015 that is 1000 / 15 = 66.67, so 66
    // and 33.
    const Case cases[] = {
        {0.02f, {50, 25}},
        {0.01f, {100, 50}},
        {0.015f, {66, 33}},
        {1.0f / 60.0f, {59, 29}}, // 1000 / 16.666668 is just below 60
        {1.0f / 30.0f, {29, 14}},
        {0.1f, {10, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        std::optional<SendRates> rates = SendRates::ForPhysicsStep(c.step);
        ASSERT_TRUE(rates.has_value());
        EXPECT_EQ(rates->sendRate, c.rates.sendRate);
        EXPECT_EQ(rates->serializationRate, c.rates.serializationRate);
    }
    // None of these gives a usable rate. The last is positive and finite, but 1000 / 1e-9 ms is
    // 1e12, more than a 32-bit integer holds.
    for (float bad : {0.0f, -0.02f, std::nanf(""), std::numeric_limits<float>::infinity(), 1e-12f})
        EXPECT_FALSE(SendRates::ForPhysicsStep(bad).has_value()) << bad;
}

TEST(SendRates, SetTheClientsRatesFromTheFirstFrameOn) {
    Engine engine(EngineOptions{1, true});
    NetworkClient& client = engine.AddSubsystem<NetworkClient>(engine);
    // The first-frame rates equal those of a 0.01 s step. A later ApplyTo replaces both, as the
    // 0.02 s step shows.
    SendRates::FirstFrame().ApplyTo(client);
    EXPECT_EQ(client.sendRate(), 100);
    EXPECT_EQ(client.serializationRate(), 50);
    SendRates::ForPhysicsStep(0.02f)->ApplyTo(client);
    EXPECT_EQ(client.sendRate(), 50);
    EXPECT_EQ(client.serializationRate(), 25);
}

} // namespace bf::test
