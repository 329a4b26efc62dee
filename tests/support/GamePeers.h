#pragma once
// Real game engines, composed as `boxfire --headless` does with a network, in one room of a
// real room server, stepped in lockstep over loopback. The server binds an ephemeral port,
// so parallel test runs never meet.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "match/GameManager.h"
#include "network/Matchmaking.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkClient.h"
#include "platform/store/KeyValueStore.h"
#include "server/RoomServer.h"

namespace bf::test {

class GamePeers : public ::testing::Test {
protected:
    std::unique_ptr<RoomServer> server;
    std::vector<std::unique_ptr<Engine>> engines;
    // The server's rate limits count wall-clock seconds, and lockstep runs many times
    // faster than real time: tests that play long stretches raise them by this factor.
    double wallSpeedUp = 1;
    float frameTime = 1.0f / 120; // each Step's frame

    void TearDown() override {
        engines.clear();
        server.reset();
    }

    // Call through ASSERT_NO_FATAL_FAILURE: a test cannot go on without its server.
    void StartServer() {
        ServerConfig config;
        config.port = 0;
        config.sendIntervalMs = 0; // lockstep: what a Poll produces leaves with it
        config.messagesPerSecond *= wallSpeedUp;
        config.messageBurst *= wallSpeedUp;
        config.bytesPerSecond *= wallSpeedUp;
        config.byteBurst *= wallSpeedUp;
        // The engines share one thread: while one builds a gameplay scene (seconds on a
        // loaded machine) the others are quiet, and must not count as gone.
        config.peerTimeoutMs = 60000;
        server = std::make_unique<RoomServer>(config);
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
    }
    // A fresh game engine that will connect to the server, after the ones before it.
    // `autoConnect` off: a match scene loaded before JoinRoom does not connect by itself.
    Engine& AddEngine(bool autoConnect = true) {
        NetworkSettings settings;
        settings.port = server->port();
        settings.hostWhenAbsent = false;
        settings.autoConnect = autoConnect;
        engines.push_back(CreateGame({.profilePath = "", .seed = 7, .headless = true, .network = settings}));
        return *engines.back();
    }
    // Connects `peer` as `nick` and joins (or creates) the room of a deathmatch key.
    void JoinRoom(size_t peer, const std::string& nick) {
        NetworkClient& client = Client(peer);
        client.SetNickName(nick);
        client.SetSendRate(120);
        ASSERT_TRUE(client.ConnectUsingSettings("1.3"));
        ASSERT_TRUE(StepUntil([&] { return client.isConnected(); }));
        const std::string key = Matchmaking::Key("Deathmatch", 10);
        RoomOptions options;
        options.maxPlayers = 10;
        options.customProperties = {{key, NetValue(key)}};
        options.propertiesListedInLobby = {key};
        client.JoinRandomOrCreateRoom({{key, NetValue(key)}}, 10, options);
        ASSERT_TRUE(StepUntil([&] { return client.inRoom(); })) << nick;
    }

    NetworkClient& Client(size_t peer) { return *engines[peer]->Get<NetworkClient>(); }
    GameManager& Match(size_t peer) {
        EngineScope scope(*engines[peer]);
        return *GameManager::Instance;
    }
    // A game whose player chose `typeGame` in the menu (which writes the weapon catalogue
    // the ground guns' loads read); its match scene then connects and matches by itself.
    Engine& OpenFromMenu(const std::string& typeGame, const std::string& name, int sizeRoom = 10) {
        Engine& e = AddEngine();
        e.LoadScene("MainMenu");
        e.Frame(frameTime);
        e.Frame(frameTime);
        KeyValueStore& store = *e.Get<KeyValueStore>();
        store.SetString("TypeGame", typeGame);
        store.SetInt("SizeRoom", sizeRoom);
        store.SetString("NamePlayer", name);
        e.LoadScene(typeGame);
        e.Frame(frameTime);
        return e;
    }
    // One frame of `frameTime` on every engine still there, after the server's poll.
    void Step() {
        server->Poll(0);
        for (auto& e : engines)
            if (e) // a peer that left
                e->Frame(frameTime);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    void StepFor(int frames) {
        for (int i = 0; i < frames; ++i)
            Step();
    }
    bool StepUntil(const std::function<bool()>& done, int maxSteps = 3000) {
        for (int i = 0; i < maxSteps; ++i) {
            Step();
            if (done())
                return true;
        }
        return false;
    }
    // The same for at most `seconds` of game time.
    bool StepUntilSeconds(const std::function<bool()>& done, float seconds) {
        return StepUntil(done, static_cast<int>(seconds / frameTime));
    }
    void StepSeconds(float seconds) { StepUntilSeconds([] { return false; }, seconds); }
};

} // namespace bf::test
