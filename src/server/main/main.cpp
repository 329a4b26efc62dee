// boxfire-server: the room service as a process of its own.
#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <cstdio>

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include "platform/core/Log.h"
#include "server/RoomServer.h"
#include "server/SocketDrops.h"

namespace {
std::atomic<bool> stopRequested{false};
void OnSignal(int) { stopRequested = true; }
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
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
    app.add_option("--send-interval-ms", config.sendIntervalMs,
                   "longest a message waits for others to share its datagram to a client; 0 sends after every poll")
        ->capture_default_str()->check(CLI::Range(0, 100));
    app.add_option("--name", config.name, "server name, shown to clients and used in room names")
        ->capture_default_str()->check(CLI::Validator(
            [](std::string& name) {
                return name.size() <= bf::RoomServer::kMaxNameLength
                           ? std::string()
                           : "at most " + std::to_string(bf::RoomServer::kMaxNameLength) + " characters";
            },
            "NAME"));
    app.add_option("--max-clients-per-address", config.maxClientsPerAddress,
                   "connected clients from one address (players behind one router share it)")
        ->capture_default_str()->check(CLI::PositiveNumber);
    app.add_option("--messages-per-second", config.messagesPerSecond, "per-client rate limit")
        ->capture_default_str()->check(CLI::PositiveNumber);
    app.add_option("--log-level", logLevel, "trace, debug, info, warn, error, critical or off")
        ->capture_default_str()->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}));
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
    double lastCpu = ThreadCpuSeconds();
    uint64_t lastDrops = bf::SocketDrops({server.port()});
    while (!stopRequested) {
        server.Poll(5);
        double elapsed = std::chrono::duration<double>(clock::now() - lastMetrics).count();
        if (metricsInterval > 0 && elapsed >= metricsInterval) {
            const bf::ServerMetrics& m = server.metrics();
            double cpu = ThreadCpuSeconds();
            uint64_t drops = bf::SocketDrops({server.port()});
            spdlog::info("metrics: rooms={} (created {}) clients={} (connections {}) in={:.0f}/s out={:.0f}/s in={:.1f}KiB/s "
                         "out={:.1f}KiB/s rejected={} (+{}) malformed={} (+{}) throttled={} (+{}) overBudget={} (+{}) "
                         "stale={} kicked={} refusedConnections={} helloTimeouts={} logLinesHeld={} "
                         "kernelDrops={} (+{}) worker0: cpu={:.2f} clients={} rooms={}",
                         server.roomCount(), m.roomsCreated, server.clientCount(), m.connections, (m.messagesIn - last.messagesIn) / elapsed,
                         (m.messagesOut - last.messagesOut) / elapsed,
                         (m.bytesIn - last.bytesIn) / elapsed / 1024, (m.bytesOut - last.bytesOut) / elapsed / 1024,
                         m.rejected, m.rejected - last.rejected, m.malformed, m.malformed - last.malformed,
                         m.throttled, m.throttled - last.throttled, m.overBudget, m.overBudget - last.overBudget,
                         m.staleStreams, m.kicked, m.refusedConnections, m.helloTimeouts, m.logLinesHeld,
                         drops, drops - lastDrops, (cpu - lastCpu) / elapsed, server.clientCount(), server.roomCount());
            last = m;
            lastCpu = cpu;
            lastDrops = drops;
            lastMetrics = clock::now();
        }
    }
    spdlog::info("signal received; shutting down");
    server.Stop();
    return 0;
}
