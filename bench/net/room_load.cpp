// Load generator for the room service: C clients in R rooms on loopback, each streaming
// its pose like a character and sending calls, against the real room server and then
// against a bare ENet echo of the same traffic with the same flush rule (the ceiling; its
// delay stays at --send-interval-ms, where the server's grows while it is busy).
// Prints, for each: deliveries per second against those offered, p50 and p99 latency
// (send to receipt, client clock), the server's CPU per second and deliveries per
// CPU-second, bytes down per client per second, and datagrams the kernel dropped for want
// of buffer, on the server's socket and on the clients' apart.
//
//   net_room_load                                   1000 clients in 100 rooms, 10 s each
//   net_room_load --workers 5 --clients 5000 --rooms 500 --mode room   rooms over 5 workers
//   net_room_load --port 47615 --clients 200 --rooms 20   (a running boxfire-server)
//   taskset -c 0,1 net_room_load --threads 1        on two cores: server and clients share them
//   taskset -c 0-3 net_room_load --workers 2 --clients 2000 --rooms 200 --threads 2 --mode room
//
// Every figure is of one run, beside the others of that run; the machine's load average
// is printed with them, since other work on the machine moves every one.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <thread>

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include "EchoServer.h"
#include "LoadWorker.h"
#include "PollThread.h"
#include "platform/net/DatagramBatch.h"
#include "server/SocketDrops.h"
#include "server/ServerWorkers.h"

using namespace bf;
using namespace bf::bench;

namespace {

struct Options {
    LoadPlan traffic; // rooms and rates; the port and mode are set per run
    int clients = 1000;
    double seconds = 10;
    // Long enough for every client's first calls and the join traffic's retransmissions
    // to be over: a shorter one counts the start of the window short by a few per cent.
    double warmup = 8;
    int threads = 8;
    ServerConfig server;       // the room server's settings: its defaults unless overridden
    uint16_t externalPort = 0; // a boxfire-server already running on 127.0.0.1
    int workers = 1;
    std::string mode = "both";
};

struct Result {
    std::string name;
    double deliveries = 0, offered = 0; // per second
    double p50 = 0, p99 = 0;            // ms
    double cpu = -1;                    // server CPU seconds per second; -1 unknown
    double kernel = 0;                  // the kernel's part of them
    double datagramsOut = 0, datagramsIn = 0; // the server's, per second
    double sendCalls = 0;                     // the system calls sending them, per second
    double downPerClient = 0, upPerClient = 0;
    uint64_t serverDrops = 0, clientDrops = 0, machineDrops = 0, undecodable = 0;
};

void Print(const Result& r) {
    std::string cpu = r.cpu < 0 ? "   n/a          " : fmt::format("{:6.3f} ({:3.0f} %)", r.cpu, 100 * r.kernel / r.cpu);
    std::string perCpu = r.cpu <= 0 ? "      n/a" : fmt::format("{:9.0f}", r.deliveries / r.cpu);
    std::printf("%-26s %9.0f %9.0f %7.2f %7.2f %s %s %8.0f %8.0f %5.2f %6.1f %8.0f %7.0f %7llu %7llu %7llu %6llu\n",
                r.name.c_str(), r.deliveries, r.offered, r.p50, r.p99, cpu.c_str(), perCpu.c_str(), r.datagramsOut,
                r.datagramsIn, r.datagramsOut > 0 ? r.deliveries / r.datagramsOut : 0.0,
                r.sendCalls > 0 ? r.datagramsOut / r.sendCalls : 0.0, r.downPerClient,
                r.upPerClient, static_cast<unsigned long long>(r.serverDrops),
                static_cast<unsigned long long>(r.clientDrops), static_cast<unsigned long long>(r.machineDrops),
                static_cast<unsigned long long>(r.undecodable));
    std::fflush(stdout);
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string line;
    std::getline(in, line);
    return line + "\n";
}

void PrintHeader() {
    std::printf("%-26s %9s %9s %7s %7s %15s %9s %8s %8s %5s %6s %8s %7s %7s %7s %7s %6s\n", "configuration", "deliv/s",
                "offered", "p50 ms", "p99 ms", "cpu/s (kernel)", "deliv/cpu", "dgOut/s", "dgIn/s", "msg/dg", "dg/call", "down B/s",
                "up B/s", "srvDrop",
                "cliDrop", "rcvbuf", "undec");
}

bool RunOnce(const Options& o, bool echo, Result& r) {
    std::unique_ptr<ServerWorkers> room;
    std::unique_ptr<EchoServer> bare;
    std::unique_ptr<PollThread> serving;
    LoadPlan plan = o.traffic;
    plan.roomSize = (o.clients + plan.rooms - 1) / plan.rooms;
    plan.echo = echo;
    if (echo) {
        bare = std::make_unique<EchoServer>(static_cast<size_t>(o.clients) + 16, o.server.sendIntervalMs,
                                            o.server.batchDatagrams);
        plan.port = bare->port();
        serving = std::make_unique<PollThread>([&] { bare->Poll(); }, [&](PollThread::Mark& m) {
            m.datagramsOut = bare->host().datagramsSent();
            m.datagramsIn = bare->host().datagramsReceived();
            const DatagramBatch* batch = bare->host().batch();
            m.sendCalls = batch ? batch->stats().sendCalls : m.datagramsOut;
        });
    } else if (o.externalPort != 0) {
        plan.port = o.externalPort;
    } else {
        ServerConfig config = o.server;
        config.port = 0;
        // ENet holds at most 4095 peers a host; arrivals are spread over the workers.
        config.maxClients = std::min(4000, o.clients + 16);
        config.maxRooms = plan.rooms + 16;
        config.maxClientsPerAddress = config.maxClients; // every client is on 127.0.0.1
        config.maxUngreeted = config.maxClients;         // and they all arrive at once
        config.maxSeatsOnTheWayPerAddress = config.maxClients;
        room = std::make_unique<ServerWorkers>(config, o.workers);
        std::string error;
        if (!room->Start(&error)) {
            std::printf("cannot start the room server: %s\n", error.c_str());
            return false;
        }
        plan.port = room->port();
        for (int w = 1; w < room->count(); ++w)
            plan.morePorts.push_back(room->port(w));
    }
    if (serving)
        serving->Start();

    std::vector<std::unique_ptr<LoadWorker>> workers;
    int per = (o.clients + o.threads - 1) / o.threads;
    for (int first = 0; first < o.clients; first += per)
        workers.push_back(std::make_unique<LoadWorker>(plan, first, std::min(per, o.clients - first)));
    std::set<uint16_t> clientPorts, serverPorts{plan.port};
    serverPorts.insert(plan.morePorts.begin(), plan.morePorts.end());
    for (auto& w : workers) {
        clientPorts.insert(w->port());
        w->Start();
    }

    auto joinedCount = [&] {
        int n = 0;
        for (auto& w : workers)
            n += w->joined();
        return n;
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (joinedCount() < o.clients && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (joinedCount() < o.clients) {
        std::printf("only %d of %d clients joined within 60 s\n", joinedCount(), o.clients);
        return false;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(o.warmup));

    uint64_t sent0 = 0, recv0 = 0, sent1 = 0, recv1 = 0;
    uint64_t serverDrops0 = SocketDrops(serverPorts), clientDrops0 = SocketDrops(clientPorts);
    uint64_t machine0 = MachineRcvbufErrors();
    // The server's CPU and datagrams: the echo's poll thread, or the sum of the workers'.
    auto mark = [&] {
        PollThread::Mark m;
        if (serving)
            return serving->Take();
        for (int w = 0; room && w < room->count(); ++w) {
            ServerWorkers::Load load = room->load(w);
            m.cpuSeconds += load.cpuSeconds;
            m.kernelSeconds += load.kernelSeconds;
            m.datagramsOut += load.metrics.datagramsOut;
            m.datagramsIn += load.metrics.datagramsIn;
            m.sendCalls += load.metrics.sendCalls;
        }
        return m;
    };
    PollThread::Mark mark0 = mark();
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
    PollThread::Mark mark1 = mark();
    std::vector<ServerWorkers::Load> loads;
    for (int w = 0; room && w < room->count(); ++w)
        loads.push_back(room->load(w));
    r.serverDrops = SocketDrops(serverPorts) - serverDrops0;
    r.clientDrops = SocketDrops(clientPorts) - clientDrops0;
    r.machineDrops = MachineRcvbufErrors() - machine0;
    for (auto& w : workers)
        w->Stop();
    if (serving)
        serving->Stop();

    std::vector<int32_t> latencies;
    uint64_t deliveries = 0;
    for (auto& w : workers) {
        deliveries += w->deliveries();
        r.undecodable += w->undecodable();
        latencies.insert(latencies.end(), w->latencies().begin(), w->latencies().end());
    }
    std::sort(latencies.begin(), latencies.end());
    auto pct = [&](double p) {
        return latencies.empty() ? 0.0 : latencies[static_cast<size_t>(p * (latencies.size() - 1))] / 1000.0;
    };
    // Every client's messages reach the others of its room; the last room may be short.
    double offered = 0;
    for (int room = 0; room < plan.rooms; ++room) {
        int members = o.clients / plan.rooms + (room < o.clients % plan.rooms ? 1 : 0);
        offered += members * std::max(members - 1, 0) * (plan.streamHz + plan.rpcHz);
    }
    double perClient = static_cast<double>(o.clients) * elapsed;
    r.name = echo ? (o.server.batchDatagrams ? "ENet echo, batched" : "bare ENet echo (ceiling)")
             : o.externalPort ? "room server (external)"
                              : fmt::format("room server, {} worker{}", o.workers, o.workers > 1 ? "s" : "");
    r.deliveries = static_cast<double>(deliveries) / elapsed;
    r.offered = offered;
    r.p50 = pct(0.50);
    r.p99 = pct(0.99);
    r.cpu = serving || room ? (mark1.cpuSeconds - mark0.cpuSeconds) / elapsed : -1; // another process's is not ours
    r.kernel = (mark1.kernelSeconds - mark0.kernelSeconds) / elapsed;
    r.datagramsOut = static_cast<double>(mark1.datagramsOut - mark0.datagramsOut) / elapsed;
    r.datagramsIn = static_cast<double>(mark1.datagramsIn - mark0.datagramsIn) / elapsed;
    r.sendCalls = static_cast<double>(mark1.sendCalls - mark0.sendCalls) / elapsed;
    r.downPerClient = static_cast<double>(recv1 - recv0) / perClient;
    r.upPerClient = static_cast<double>(sent1 - sent0) / perClient;
    Print(r);
    for (size_t w = 0; w < loads.size(); ++w) {
        const ServerWorkers::Load& load = loads[w];
        std::printf("%-26s worker %zu: %zu clients, %zu rooms, send delay at the end %.1f ms; rejected %llu, malformed %llu, throttled %llu, "
                    "over budget %llu, stale streams %llu\n", "", w, load.clients, load.rooms, load.sendDelaySeconds * 1000,
                    static_cast<unsigned long long>(load.metrics.rejected),
                    static_cast<unsigned long long>(load.metrics.malformed),
                    static_cast<unsigned long long>(load.metrics.throttled),
                    static_cast<unsigned long long>(load.metrics.overBudget),
                    static_cast<unsigned long long>(load.metrics.staleStreams));
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"Room service load generator (loopback only)"};
    app.add_option("--clients", o.clients, "clients in all")->capture_default_str()->check(CLI::Range(2, 16000));
    app.add_option("--rooms", o.traffic.rooms, "rooms they fill evenly")->capture_default_str()->check(CLI::Range(1, 4000));
    app.add_option("--seconds", o.seconds, "measured seconds")->capture_default_str()->check(CLI::Range(0.5, 120.0));
    app.add_option("--warmup", o.warmup, "seconds of traffic before measuring")->capture_default_str()->check(CLI::Range(0.0, 30.0));
    app.add_option("--stream-hz", o.traffic.streamHz, "pose streams per client per second")->capture_default_str()->check(CLI::Range(1.0, 120.0));
    app.add_option("--rpc-hz", o.traffic.rpcHz, "calls per client per second (to the others)")->capture_default_str()->check(CLI::Range(0.0, 120.0));
    app.add_option("--threads", o.threads, "client threads, one ENet host each")->capture_default_str()->check(CLI::Range(1, 64));
    app.add_option("--send-interval-ms", o.server.sendIntervalMs,
                   "the longest a message waits at the server for others to share its datagram")
        ->capture_default_str()->check(CLI::Range(0, 100));
    app.add_option("--max-send-interval-ms", o.server.maxSendIntervalMs,
                   "the longest a busy worker lets messages wait (the same as --send-interval-ms: a fixed wait)")
        ->capture_default_str()->check(CLI::Range(0, 100));
    app.add_flag("!--no-batch", o.server.batchDatagrams,
                 "one datagram per system call, as ENet sends by itself (server and echo alike)");
    app.add_option("--workers", o.workers, "the room server's workers (threads with rooms of their own)")
        ->capture_default_str()->check(CLI::Range(1, 16));
    app.add_option("--port", o.externalPort,
                   "load a boxfire-server already listening on 127.0.0.1:PORT instead of one in this process")
        ->check(CLI::Range(1, 65535));
    app.add_option("--mode", o.mode, "room, echo or both")->capture_default_str()->check(CLI::IsMember({"room", "echo", "both"}));
    CLI11_PARSE(app, argc, argv);
    o.server.maxSendIntervalMs = std::max(o.server.maxSendIntervalMs, o.server.sendIntervalMs);
    spdlog::set_level(spdlog::level::warn);

    std::printf("%d clients in %d rooms, %.0f Hz pose streams and %.1f Hz calls each, %.1f s measured, %d client hosts\n",
                o.clients, o.traffic.rooms, o.traffic.streamHz, o.traffic.rpcHz, o.seconds, o.threads);
    if (o.externalPort != 0)
        o.mode = "room";
    std::printf("the server's send delay %u ms (up to %u ms while busy), datagrams %s; kernel drops counted on the "
                "server's socket, the clients' sockets and (rcvbuf) the whole machine\n", o.server.sendIntervalMs,
                o.server.maxSendIntervalMs, o.server.batchDatagrams ? "batched" : "one per system call");
    std::printf("machine load average at start: %s", LoadAverage().c_str());
    PrintHeader();
    bool ok = true;
    Result room, echo;
    if (o.mode != "echo")
        ok = RunOnce(o, false, room) && ok;
    if (o.mode != "room" && o.clients > 4000)
        std::printf("the echo ceiling runs on one ENet host, which holds at most 4095 peers: not run\n");
    else if (o.mode != "room")
        ok = RunOnce(o, true, echo) && ok;
    if (ok && room.cpu > 0 && echo.cpu > 0)
        std::printf("room server against the ceiling: deliveries per CPU-second %.0f %%, p99 %+.2f ms%s\n",
                    100 * (room.deliveries / room.cpu) / (echo.deliveries / echo.cpu), room.p99 - echo.p99,
                    o.server.maxSendIntervalMs > o.server.sendIntervalMs
                        ? " (the echo's delay stays fixed; the server's grows while it is busy)"
                        : "");
    std::printf("machine load average at end: %s", LoadAverage().c_str());
    return ok ? 0 : 1;
}
