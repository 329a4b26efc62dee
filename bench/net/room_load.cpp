// Load generator for the room service: C clients in R rooms on loopback, each streaming
// its pose like a character and sending calls, against the real room server and then
// against a bare ENet echo of the same traffic (the ceiling). Prints, for each:
// deliveries per second, p50 and p99 latency, server CPU time per delivered message and
// bytes per client per second.
//
//   net_room_load --clients 1000 --rooms 100 --seconds 10
//   net_room_load --port 47615 --clients 200 --rooms 20   (a running boxfire-server)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include "EchoServer.h"
#include "LoadWorker.h"
#include "PollThread.h"
#include "server/RoomServer.h"

using namespace bf;
using namespace bf::bench;

namespace {

struct Options {
    LoadPlan traffic; // rooms and rates; the port and mode are set per run
    int clients = 1000;
    double seconds = 10;
    double warmup = 2;
    int threads = 8;
    uint32_t sendIntervalMs = ServerConfig{}.sendIntervalMs;
    uint16_t externalPort = 0; // a boxfire-server already running on 127.0.0.1
    std::string mode = "both";
};

bool RunOnce(const Options& o, bool echo) {
    std::unique_ptr<RoomServer> room;
    std::unique_ptr<EchoServer> bare;
    std::unique_ptr<PollThread> serving;
    LoadPlan plan = o.traffic;
    plan.roomSize = (o.clients + plan.rooms - 1) / plan.rooms;
    plan.echo = echo;
    if (echo) {
        bare = std::make_unique<EchoServer>(static_cast<size_t>(o.clients) + 16, o.sendIntervalMs);
        plan.port = bare->port();
        serving = std::make_unique<PollThread>([&] { bare->Poll(); });
    } else if (o.externalPort != 0) {
        plan.port = o.externalPort;
    } else {
        ServerConfig config;
        config.port = 0;
        config.maxClients = o.clients + 16;
        config.maxRooms = plan.rooms + 16;
        config.sendIntervalMs = o.sendIntervalMs;
        room = std::make_unique<RoomServer>(config);
        std::string error;
        if (!room->Start(&error)) {
            std::printf("cannot start the room server: %s\n", error.c_str());
            return false;
        }
        plan.port = room->port();
        serving = std::make_unique<PollThread>([&] { room->Poll(1); });
    }
    if (serving)
        serving->Start();

    std::vector<std::unique_ptr<LoadWorker>> workers;
    int per = (o.clients + o.threads - 1) / o.threads;
    for (int first = 0; first < o.clients; first += per)
        workers.push_back(std::make_unique<LoadWorker>(plan, first, std::min(per, o.clients - first)));
    for (auto& w : workers)
        w->Start();

    auto joinedCount = [&] {
        int n = 0;
        for (auto& w : workers)
            n += w->joined();
        return n;
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (joinedCount() < o.clients && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        int connected = 0;
        for (auto& w : workers)
            connected += w->connected();
        std::fprintf(stderr, "connected %d joined %d\n", connected, joinedCount());
    }
    if (joinedCount() < o.clients) {
        std::printf("only %d of %d clients joined within 60 s\n", joinedCount(), o.clients);
        return false;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(o.warmup));

    uint64_t sent0 = 0, recv0 = 0, sent1 = 0, recv1 = 0;
    double cpu0 = serving ? serving->CpuSeconds() : 0;
    for (auto& w : workers) {
        sent0 += w->bytesSent();
        recv0 += w->bytesReceived();
        w->SetMeasuring(true);
    }
    auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(o.seconds));
    for (auto& w : workers) {
        w->SetMeasuring(false);
        sent1 += w->bytesSent();
        recv1 += w->bytesReceived();
    }
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    double cpu1 = serving ? serving->CpuSeconds() : 0;
    for (auto& w : workers)
        w->Stop();
    if (serving)
        serving->Stop();

    std::vector<int32_t> latencies;
    uint64_t deliveries = 0;
    for (auto& w : workers) {
        deliveries += w->deliveries();
        latencies.insert(latencies.end(), w->latencies().begin(), w->latencies().end());
    }
    std::sort(latencies.begin(), latencies.end());
    auto pct = [&](double p) {
        return latencies.empty() ? 0.0 : latencies[static_cast<size_t>(p * (latencies.size() - 1))] / 1000.0;
    };
    double perClient = static_cast<double>(o.clients) * elapsed;
    std::string cpu = serving && deliveries
                          ? fmt::format("{:6.2f} us", (cpu1 - cpu0) * 1e6 / static_cast<double>(deliveries))
                          : std::string("   n/a   "); // another process's CPU is not ours to read
    std::printf("%-24s deliveries/s %10.0f   latency p50 %6.2f ms  p99 %6.2f ms   server CPU/delivery %s"
                "   bytes/client/s sent %7.0f received %8.0f\n",
                echo ? "bare ENet echo (ceiling)" : o.externalPort ? "room server (external)" : "room server",
                deliveries / elapsed, pct(0.50), pct(0.99), cpu.c_str(),
                static_cast<double>(sent1 - sent0) / perClient, static_cast<double>(recv1 - recv0) / perClient);
    if (room)
        std::printf("%-24s rejected %llu, malformed %llu, throttled %llu\n", "",
                    static_cast<unsigned long long>(room->metrics().rejected),
                    static_cast<unsigned long long>(room->metrics().malformed),
                    static_cast<unsigned long long>(room->metrics().throttled));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"Room service load generator (loopback only)"};
    app.add_option("--clients", o.clients, "clients in all")->capture_default_str()->check(CLI::Range(2, 4000));
    app.add_option("--rooms", o.traffic.rooms, "rooms they fill evenly")->capture_default_str()->check(CLI::Range(1, 4000));
    app.add_option("--seconds", o.seconds, "measured seconds")->capture_default_str()->check(CLI::Range(0.5, 120.0));
    app.add_option("--warmup", o.warmup, "seconds of traffic before measuring")->capture_default_str()->check(CLI::Range(0.0, 30.0));
    app.add_option("--stream-hz", o.traffic.streamHz, "pose streams per client per second")->capture_default_str()->check(CLI::Range(1.0, 120.0));
    app.add_option("--rpc-hz", o.traffic.rpcHz, "calls per client per second (to the others)")->capture_default_str()->check(CLI::Range(0.0, 120.0));
    app.add_option("--threads", o.threads, "client threads, one ENet host each")->capture_default_str()->check(CLI::Range(1, 64));
    app.add_option("--send-interval-ms", o.sendIntervalMs, "the room server's send tick")->capture_default_str()->check(CLI::Range(0, 100));
    app.add_option("--port", o.externalPort,
                   "load a boxfire-server already listening on 127.0.0.1:PORT instead of one in this process")
        ->check(CLI::Range(1, 65535));
    app.add_option("--mode", o.mode, "room, echo or both")->capture_default_str()->check(CLI::IsMember({"room", "echo", "both"}));
    CLI11_PARSE(app, argc, argv);
    spdlog::set_level(spdlog::level::warn);

    std::printf("%d clients in %d rooms, %.0f Hz pose streams and %.1f Hz calls each, %.1f s measured, %d client hosts\n",
                o.clients, o.traffic.rooms, o.traffic.streamHz, o.traffic.rpcHz, o.seconds, o.threads);
    if (o.externalPort != 0)
        o.mode = "room";
    bool ok = true;
    if (o.mode != "echo")
        ok = RunOnce(o, false) && ok;
    if (o.mode != "room")
        ok = RunOnce(o, true) && ok;
    return ok ? 0 : 1;
}
