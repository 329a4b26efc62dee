/*
 * Runs two complete games in one process, both set to the same loopback port, and checks that the
 * first one hosts the server and the second one joins it. Both install the embedded server and ask
 * for a room as soon as they are connected, so the only difference between them is which started
 * first.
 */
#include "RoomFixture.h"
#include "server/EmbeddedServer.h"

namespace bf::test {

namespace {
// A loopback port nothing listens on right now.
uint16_t FreePort() {
    std::string error;
    // Port 0 makes the system choose. The probe host is destroyed on return, which frees the port
    // for the game; 0 means that listening failed.
    auto probe = NetHost::Listen("127.0.0.1", 0, 1, &error);
    return probe ? probe->port() : 0;
}
} // namespace

TEST(EmbeddedServer, TheFirstGameHostsAndTheSecondJoinsIt) {
    NetworkSettings settings;
    settings.port = FreePort();
    ASSERT_NE(settings.port, 0);
    settings.loopbackTimeoutSeconds = 0.05f;

    struct Game {
        Engine engine{EngineOptions{1, true}};
        NetworkClient* client;
        Recorder recorder;
        explicit Game(const NetworkSettings& s) {
            RegisterTestContent(engine);
            client = &engine.AddSubsystem<NetworkClient>(engine);
            EmbeddedServer::Install(engine);
            client->AddCallbackTarget(&recorder);
            NetworkClient* c = client;
            // Set before ConnectUsingSettings, so the callback is in place whenever the connection
            // comes up.
            recorder.onConnected = [c] {
                RoomOptions o;
                o.maxPlayers = 10;
                c->JoinRandomOrCreateRoom({}, 10, o);
            };
            client->ConnectUsingSettings(s, "1.3");
        }
        bool hosting() { return engine.Get<EmbeddedServer>()->server() != nullptr; }
    };
    Game first(settings);
    // The first game must keep running while the second joins, because it hosts the server. 3000
    // rounds of 1/120 s allow 25 seconds of game time.
    auto stepBoth = [&](Game* second, const std::function<bool()>& done) {
        for (int i = 0; i < 3000; ++i) {
            first.engine.Frame(1.0f / 120.0f);
            if (second)
                second->engine.Frame(1.0f / 120.0f);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return false;
    };
    ASSERT_TRUE(stepBoth(nullptr, [&] { return first.client->inRoom(); }));
    EXPECT_TRUE(first.hosting());

    Game second(settings);
    // Both sides are awaited, since the first game may learn of the new player later than the
    // second enters the room.
    ASSERT_TRUE(stepBoth(&second, [&] { return second.client->inRoom() && first.client->currentRoom()->playerCount() == 2; }));
    EXPECT_FALSE(second.hosting());
    EXPECT_EQ(second.client->currentRoom()->name(), first.client->currentRoom()->name());
    EXPECT_TRUE(first.client->isMasterClient());
}

} // namespace bf::test
