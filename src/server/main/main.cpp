// boxfire-server: the room service as a process of its own.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include "platform/core/Log.h"
#include "server/RoomServer.h"

namespace {
std::atomic<bool> stopRequested{false};
void OnSignal(int) { stopRequested = true; }
} // namespace

int main(int argc, char** argv) {
    bf::ServerConfig config;
    double metricsInterval = 10;
    std::string logLevel = "info";

    CLI::App app{"Boxfire room server: lobby, matchmaking and rooms for online matches over UDP (ENet)"};
    app.add_option("--port", config.port, "UDP port to listen on")->capture_default_str();
    app.add_option("--bind", config.bindAddress,
                   "address to listen on; 0.0.0.0 for every interface")->capture_default_str();
    app.add_option("--max-rooms", config.maxRooms, "rooms open at once")->capture_default_str()->check(CLI::PositiveNumber);
    app.add_option("--max-clients", config.maxClients, "connected clients at once (at most 4000)")
        ->capture_default_str()->check(CLI::Range(1, 4000));
    app.add_option("--metrics-interval", metricsInterval, "seconds between metrics lines; 0 for none")
        ->capture_default_str()->check(CLI::NonNegativeNumber);
    app.add_option("--name", config.name, "server name, shown to clients and used in room names")
        ->capture_default_str();
    app.add_option("--messages-per-second", config.messagesPerSecond, "per-client rate limit")
        ->capture_default_str()->check(CLI::PositiveNumber);
    app.add_option("--log-level", logLevel, "trace, debug, info, warn, error")->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    config.messageBurst = std::max(config.messageBurst, config.messagesPerSecond * 2);

    bf::InitLogging(logLevel);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    bf::RoomServer server(config);
    std::string error;
    if (!server.Start(&error)) {
        spdlog::critical("{}", error);
        return 1;
    }

    using clock = std::chrono::steady_clock;
    auto lastMetrics = clock::now();
    bf::ServerMetrics last = server.metrics();
    while (!stopRequested) {
        server.Poll(5);
        double elapsed = std::chrono::duration<double>(clock::now() - lastMetrics).count();
        if (metricsInterval > 0 && elapsed >= metricsInterval) {
            const bf::ServerMetrics& m = server.metrics();
            spdlog::info("metrics: rooms={} clients={} in={:.0f}/s out={:.0f}/s in={:.1f}KiB/s "
                         "out={:.1f}KiB/s rejected={} (+{}) malformed={} (+{}) throttled={} (+{}) kicked={}",
                         server.roomCount(), server.clientCount(), (m.messagesIn - last.messagesIn) / elapsed,
                         (m.messagesOut - last.messagesOut) / elapsed,
                         (m.bytesIn - last.bytesIn) / elapsed / 1024, (m.bytesOut - last.bytesOut) / elapsed / 1024,
                         m.rejected, m.rejected - last.rejected, m.malformed, m.malformed - last.malformed,
                         m.throttled, m.throttled - last.throttled, m.kicked);
            last = m;
            lastMetrics = clock::now();
        }
    }
    spdlog::info("signal received; shutting down");
    server.Stop();
    return 0;
}
