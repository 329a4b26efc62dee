#pragma once
// A room server spread over cores: N RoomServers, each with its own ENet host (port) and
// thread and whole rooms of its own, sharing one Lobby. Clients arrive at the first
// worker's port; a join or create whose room is another worker's moves the client there.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/Lobby.h"
#include "server/RoomServer.h"

namespace bf {

class ServerWorkers {
public:
    // What a worker reports of itself, copied out by its own thread.
    struct Load {
        ServerMetrics metrics;
        size_t clients = 0;
        size_t rooms = 0;
        uint16_t port = 0;
        double cpuSeconds = 0;    // the worker thread's CPU time so far
        double kernelSeconds = 0; // the part of it spent in the kernel (its sockets, mostly)
        double sendDelaySeconds = 0; // what its clients' messages wait at most now (SendDelay)
        size_t queuedBytes = 0;      // what ENet holds for its clients
    };

    // Workers by default: one per core, up to this many (the port range they take).
    static constexpr int kMaxDefaultWorkers = 8;
    static int DefaultCount();
    // CPU seconds the calling thread has used, for the load a worker reports.
    static double ThreadCpuSeconds();
    static double ThreadKernelSeconds();

    ServerWorkers(const ServerConfig& config, int workers);
    ~ServerWorkers();

    // Binds every worker (the first on `config.port`, the others on the ports after it,
    // or on free ports when it is 0) and starts their threads.
    bool Start(std::string* error);
    void Stop();

    int count() const { return static_cast<int>(servers_.size()); }
    uint16_t port() const { return servers_.front()->port(); }
    uint16_t port(int worker) const { return servers_.at(static_cast<size_t>(worker))->port(); }
    Load load(int worker);

private:
    void Run(size_t worker);

    ServerConfig config_;
    Lobby lobby_;
    std::vector<std::unique_ptr<RoomServer>> servers_;
    std::vector<std::thread> threads_;
    std::atomic<bool> running_{false};
    std::mutex loadMutex_;
    std::vector<Load> loads_;
};

} // namespace bf
