// boxfire-server: the room service as a process of its own.
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>
#include <cstdio>

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include "platform/core/Log.h"
#include "server/ServerWorkers.h"
#include "server/SocketDrops.h"

namespace {
// Written by the signal handler and read by main's loop, hence atomic.
std::atomic<bool> stopRequested{false};
// A signal handler may do very little, so it only raises the flag; logging and joining threads
// wait for main.
void OnSignal(int) { stopRequested = true; }

} // namespace

int main(int argc, char** argv) {
    // These starting values are the option defaults: capture_default_str copies them into the help
    // text, so they must be set before the options are added.
    bf::ServerConfig config;
    double metricsInterval = 10;
    std::string logLevel = "info";
    int workers = bf::ServerWorkers::DefaultCount();

    CLI::App app{"Boxfire room server: lobby, matchmaking and rooms for online matches over UDP (ENet)"};
    app.add_option("--port", config.port, "UDP port to listen on")->capture_default_str();
    app.add_option("--bind", config.bindAddress,
                   "address to listen on; 0.0.0.0 for every interface")->capture_default_str();
    app.add_option("--max-rooms", config.maxRooms, "rooms open at once")->capture_default_str()->check(CLI::PositiveNumber);
    app.add_option("--max-clients", config.maxClients, "connected clients at once (at most 4000)")
        ->capture_default_str()->check(CLI::Range(1, 4000));
    app.add_option("--workers", workers,
                   "threads, each with its own UDP port (--port, then the ones after it) and whole rooms; "
                   "one per core by default, up to " + std::to_string(bf::ServerWorkers::kMaxDefaultWorkers))
        ->capture_default_str()->check(CLI::Range(1, 64));
    app.add_option("--metrics-interval", metricsInterval, "seconds between metrics lines; 0 for none")
        ->capture_default_str()->check(CLI::NonNegativeNumber);
    app.add_option("--send-interval-ms", config.sendIntervalMs,
                   "longest a message waits for others to share its datagram to a client; 0 sends after every poll")
        ->capture_default_str()->check(CLI::Range(0, 100));
    app.add_option("--max-send-interval-ms", config.maxSendIntervalMs,
                   "the longest a busy worker lets messages wait (it waits longer than --send-interval-ms "
                   "only while it is busy; the same value for a fixed wait)")
        ->capture_default_str()->check(CLI::Range(0, 100));
    // The leading ! makes the flag store false, so batching stays as the config has it unless
    // --no-batch is given.
    app.add_flag("!--no-batch", config.batchDatagrams,
                 "send and read one datagram per system call, as ENet does by itself");
    app.add_option("--name", config.name, "server name, shown to clients and used in room names")
        ->capture_default_str()->check(CLI::Validator(
            [](std::string& name) {
                // In CLI11 an empty result accepts the value, and any other text is the error
                // shown.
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
    // Returns from main on a bad option and on --help, so nothing below runs then.
    CLI11_PARSE(app, argc, argv);
    // Keeps the ceiling from falling below the ordinary wait: a wait of 50 ms with a ceiling of 20
    // gives 50 for both.
    config.maxSendIntervalMs = std::max(config.maxSendIntervalMs, config.sendIntervalMs);
    // Allows at least two seconds' worth at once: 100 messages a second means a burst of 200 or
    // more.
    config.messageBurst = std::max(config.messageBurst, config.messagesPerSecond * 2);

    bf::InitLogging(logLevel);
    // Installed before Start, so a signal that comes while the ports are being bound is remembered
    // and ends the loop below before its first pass.
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    bf::ServerWorkers server(config, workers);
    std::string error;
    // On failure the destructor of ServerWorkers still stops the servers on the way out.
    if (!server.Start(&error)) {
        spdlog::critical("{}", error);
        return 1;
    }

    // Per worker: the load it reported and its socket's kernel drops at the last line.
    struct Seen {
        bf::ServerWorkers::Load load;
        uint64_t drops = 0;
    };
    // Starts out zeroed, so the first metrics line shows the growth since the workers started.
    std::vector<Seen> seen(static_cast<size_t>(server.count()));
    using clock = std::chrono::steady_clock;
    auto lastMetrics = clock::now();
    // Wakes about ten times a second whatever the metrics interval, so a stop request is noticed
    // soon; with an interval of 0 this check is all the loop does.
    while (!stopRequested) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The time that really passed, usually a little over the interval because it is checked in
        // steps of 100 ms. The rates below divide by it and not by the interval.
        double elapsed = std::chrono::duration<double>(clock::now() - lastMetrics).count();
        if (metricsInterval <= 0 || elapsed < metricsInterval)
            continue;
        lastMetrics = clock::now();
        bf::ServerMetrics m, d; // totals, and their growth since the last line
        size_t rooms = 0, clients = 0;
        uint64_t drops = 0, newDrops = 0;
        std::string perWorker;
        for (int w = 0; w < server.count(); ++w) {
            Seen& before = seen[static_cast<size_t>(w)];
            // A copy the worker left at its last report, so it may trail the live figures a
            // little.
            bf::ServerWorkers::Load now = server.load(w);
            // One port per call, so that the drops are counted against this worker. The kernel's
            // count is cumulative, hence the difference from the last reading below.
            uint64_t dropped = bf::SocketDrops({server.port(w)});
            m += now.metrics;
            // d gathers now minus before, one worker at a time: counters at 500 and 900 against
            // 380 and 850 add 120 and 50, which makes 170.
            d += now.metrics;
            d -= before.load.metrics;
            rooms += now.rooms;
            clients += now.clients;
            drops += dropped;
            newDrops += dropped - before.drops;
            // cpu is CPU seconds per second of real time: 4.2 s used over 10 s prints 0.42, with
            // the kernel part included in it.
            perWorker += fmt::format(" w{}: cpu={:.2f} (kernel {:.2f}) sendDelay={:.1f}ms queued={}KiB clients={} rooms={} out={:.0f}/s drops=+{}", w,
                                     (now.cpuSeconds - before.load.cpuSeconds) / elapsed,
                                     (now.kernelSeconds - before.load.kernelSeconds) / elapsed,
                                     now.sendDelaySeconds * 1000, now.queuedBytes / 1024, now.clients, now.rooms,
                                     (now.metrics.messagesOut - before.load.metrics.messagesOut) / elapsed,
                                     dropped - before.drops);
            // Must come after the differences above, which need the earlier reading.
            before = {now, dropped};
        }
        // Up to the per-worker tail, figures per second and in (+n) are growth since the last
        // line, rooms and clients are present counts, and the others are totals since the start.
        // For example 2048000 bytes over 10 s print as 200.0KiB/s.
        spdlog::info("metrics: rooms={} (created {}) clients={} (connections {}) in={:.0f}/s out={:.0f}/s "
                     "in={:.1f}KiB/s out={:.1f}KiB/s datagrams in={:.0f}/s out={:.0f}/s "
                     "(system calls in={:.0f}/s out={:.0f}/s, refused by the kernel {}) rejected={} (+{}) "
                     "malformed={} (+{}) throttled={} (+{}) overBudget={} (+{}) stale={} kicked={} "
                     "refusedConnections={} helloTimeouts={} logLinesHeld={} kernelDrops={} (+{}){}",
                     rooms, m.roomsCreated, clients, m.connections, d.messagesIn / elapsed, d.messagesOut / elapsed,
                     d.bytesIn / elapsed / 1024, d.bytesOut / elapsed / 1024, d.datagramsIn / elapsed,
                     d.datagramsOut / elapsed, d.receiveCalls / elapsed, d.sendCalls / elapsed, m.sendFailures,
                     m.rejected, d.rejected, m.malformed, d.malformed, m.throttled,
                     d.throttled, m.overBudget, d.overBudget, m.staleStreams, m.kicked, m.refusedConnections,
                     m.helloTimeouts, m.logLinesHeld, drops, newDrops, perWorker);
    }
    spdlog::info("signal received; shutting down");
    // Joins the workers before their servers stop; the destructor's later Stop then has no threads
    // left to join.
    server.Stop();
    return 0;
}
