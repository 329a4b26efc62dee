// What a real match costs on the wire: two game engines, as `boxfire --headless` composes
// them, play a battle royale of ten characters (two players, eight bots) and a deathmatch
// (two players, bots topping up to five characters) through the real room server. Each
// client reaches the server through a counting UDP relay, so the figures are the bytes
// on the wire per client, ENet's headers and acknowledgements included.
//
//   net_match_traffic                 20 s of play in each mode
//   net_match_traffic --seconds 60
//
// The setup (search, bots, spawn selection) runs as fast as the machine allows; the
// measured span runs at wall-clock speed, at 60 frames a second, since the clients' send
// and stream rates follow real time. Compare with net_room_load's "down/client", which is
// the same figure for synthetic traffic of a chosen rate.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include "app/GameSetup.h"
#include "character/Player.h"
#include "match/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkClient.h"
#include "platform/store/KeyValueStore.h"
#include "server/RoomServer.h"

using namespace bf;

namespace {

constexpr float kFrame = 1.0f / 60;

// One client's way to the server: datagrams from the client go out of a socket of their
// own to the server, the server's answers come back; each direction is counted.
class CountingRelay {
public:
    explicit CountingRelay(uint16_t serverPort) {
        client_ = Bound(0);
        server_ = Bound(0);
        serverAddr_.sin_family = AF_INET;
        serverAddr_.sin_port = htons(serverPort);
        serverAddr_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    ~CountingRelay() {
        close(client_);
        close(server_);
    }
    CountingRelay(const CountingRelay&) = delete;
    CountingRelay& operator=(const CountingRelay&) = delete;

    uint16_t port() const {
        sockaddr_in a{};
        socklen_t n = sizeof a;
        getsockname(client_, reinterpret_cast<sockaddr*>(&a), &n);
        return ntohs(a.sin_port);
    }
    // Moves everything waiting in either direction.
    void Pump() {
        uint8_t buffer[65536];
        for (;;) {
            sockaddr_in from{};
            socklen_t n = sizeof from;
            ssize_t got = recvfrom(client_, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &n);
            if (got < 0)
                break;
            clientAddr_ = from;
            haveClient_ = true;
            up += static_cast<uint64_t>(got);
            sendto(server_, buffer, static_cast<size_t>(got), 0, reinterpret_cast<const sockaddr*>(&serverAddr_),
                   sizeof serverAddr_);
        }
        for (;;) {
            ssize_t got = recv(server_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got < 0)
                break;
            down += static_cast<uint64_t>(got);
            if (haveClient_)
                sendto(client_, buffer, static_cast<size_t>(got), 0, reinterpret_cast<const sockaddr*>(&clientAddr_),
                       sizeof clientAddr_);
        }
    }
    uint64_t down = 0, up = 0;

private:
    static int Bound(uint16_t port) {
        int s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (s < 0 || bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
            std::perror("relay socket");
            std::exit(1);
        }
        return s;
    }
    int client_ = -1, server_ = -1;
    sockaddr_in serverAddr_{}, clientAddr_{};
    bool haveClient_ = false;
};

struct Peer {
    std::unique_ptr<CountingRelay> relay;
    std::unique_ptr<Engine> engine;
};

struct Match {
    RoomServer& server;
    std::vector<Peer> peers;

    void Frame() {
        for (Peer& p : peers)
            p.relay->Pump();
        server.Poll(0);
        for (Peer& p : peers)
            p.relay->Pump();
        for (Peer& p : peers)
            p.engine->Frame(kFrame);
    }
    bool FrameUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Frame();
            if (done())
                return true;
        }
        return false;
    }
    GameManager& Controller(size_t i) {
        EngineScope scope(*peers[i].engine);
        return *GameManager::Instance;
    }
    bool AllPlaying() {
        for (size_t i = 0; i < peers.size(); ++i)
            if (Controller(i).statusGame != GameManager::StatusGame::Playing)
                return false;
        return true;
    }
};

// A game of `typeGame` whose player has been through the menu, connecting through its relay.
Peer OpenGame(uint16_t serverPort, const std::string& typeGame, const std::string& name, uint32_t seed) {
    Peer p;
    p.relay = std::make_unique<CountingRelay>(serverPort);
    NetworkSettings settings;
    settings.port = p.relay->port();
    settings.hostWhenAbsent = false;
    p.engine = CreateGame({.profilePath = "", .seed = seed, .headless = true, .network = settings});
    p.engine->LoadScene("MainMenu");
    p.engine->Frame(kFrame);
    p.engine->Frame(kFrame);
    KeyValueStore& store = *p.engine->Get<KeyValueStore>();
    store.SetString("TypeGame", typeGame);
    store.SetInt("SizeRoom", 10);
    store.SetString("NamePlayer", name);
    p.engine->LoadScene(typeGame);
    return p;
}

void Play(RoomServer& server, const std::string& typeGame, double seconds) {
    Match m{server, {}};
    m.peers.push_back(OpenGame(server.port(), typeGame, "ANNA", 11));
    m.FrameUntil([&] { return m.peers[0].engine->Get<NetworkClient>()->inRoom(); }, 10);
    m.peers.push_back(OpenGame(server.port(), typeGame, "BORIS", 12));
    // A battle royale searches 10 s, adds bots and counts down 15 s; a deathmatch plays at once.
    if (!m.FrameUntil([&] { return m.AllPlaying(); }, 60)) {
        std::printf("%s: the match never reached Playing\n", typeGame.c_str());
        return;
    }
    m.FrameUntil([] { return false; }, 3); // the deathmatch's bots arrive one a second
    for (Peer& p : m.peers)
        p.relay->down = p.relay->up = 0;
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    const int frames = static_cast<int>(seconds / kFrame);
    for (int i = 0; i < frames; ++i) {
        m.Frame();
        next += std::chrono::microseconds(static_cast<int64_t>(kFrame * 1e6));
        std::this_thread::sleep_until(next);
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const size_t characters = m.peers[0].engine->FindObjectsOfType<Player>().size();
    std::printf("%-12s %2zu characters, %.1f s of play\n", typeGame.c_str(), characters, elapsed);
    for (size_t i = 0; i < m.peers.size(); ++i) {
        const bool master = m.peers[i].engine->Get<NetworkClient>()->isMasterClient();
        std::printf("  client %zu (%s): down %8.0f B/s   up %8.0f B/s\n", i + 1, master ? "master" : "player",
                    static_cast<double>(m.peers[i].relay->down) / elapsed,
                    static_cast<double>(m.peers[i].relay->up) / elapsed);
    }
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Bytes on the wire per client in a real match"};
    double seconds = 20;
    app.add_option("--seconds", seconds, "measured play per mode")->check(CLI::Range(1.0, 600.0));
    CLI11_PARSE(app, argc, argv);
    spdlog::set_level(spdlog::level::warn);

    ServerConfig config;
    config.port = 0;
    config.peerTimeoutMs = 60000; // a scene build stalls the other engine in this one thread
    RoomServer server(config);
    std::string error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("room server defaults (send interval %u ms); figures per client, relay-counted\n",
                config.sendIntervalMs);
    Play(server, "BattleRoyale", seconds);
    Play(server, "Deathmatch", seconds);
    return 0;
}
