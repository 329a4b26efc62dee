/*
 * Runs several RoomServers side by side, one thread each, around one Lobby. The constructor builds
 * the servers, Start binds them all before it launches a thread, and each thread loops in Run
 * until running_ falls. A worker copies its figures into its own slot of loads_ under loadMutex_,
 * and load() hands out a copy of that slot.
 */
#include "server/ServerWorkers.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include <sys/resource.h>

namespace bf {

double ServerWorkers::ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ServerWorkers::ThreadKernelSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) * 1e-6;
}

int ServerWorkers::DefaultCount() {
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxDefaultWorkers);
}

ServerWorkers::ServerWorkers(const ServerConfig& config, int workers)
    : config_(config), lobby_(std::max(workers, 1), config.maxRooms, config.maxSeatsOnTheWayPerAddress) {
    for (int i = 0; i < lobby_.workers(); ++i) {
        // Port 5000 with three workers gives 5000, 5001 and 5002; port 0 stays 0 for each, so the
        // system picks.
        ServerConfig c = config;
        if (c.port != 0)
            c.port = static_cast<uint16_t>(c.port + i);
        servers_.push_back(std::make_unique<RoomServer>(c, &lobby_, i));
    }
    loads_.resize(servers_.size());
}

ServerWorkers::~ServerWorkers() { Stop(); }

bool ServerWorkers::Start(std::string* error) {
    for (auto& server : servers_)
        if (!server->Start(error))
            return false;
    // Set before the threads exist, since Run leaves its loop at once when it reads false. A
    // failed bind returns earlier and leaves Stop nothing to join.
    running_ = true;
    for (size_t i = 0; i < servers_.size(); ++i)
        threads_.emplace_back([this, i] { Run(i); });
    return true;
}

void ServerWorkers::Stop() {
    // The exchange lets a repeated Stop skip the join. Threads end before the servers stop,
    // because Run still polls them.
    if (running_.exchange(false))
        for (std::thread& t : threads_)
            t.join();
    threads_.clear();
    for (auto& server : servers_)
        server->Stop();
}

void ServerWorkers::Run(size_t worker) {
    RoomServer& server = *servers_[worker];
    auto lastReport = std::chrono::steady_clock::time_point{};
    while (running_) {
        server.Poll(5);
        server.AdaptSendDelay();
        auto now = std::chrono::steady_clock::now();
        if (now - lastReport < std::chrono::milliseconds(100))
            continue;
        lastReport = now;
        std::lock_guard lock(loadMutex_);
        // The CPU clocks count the calling thread, so they must be read here and not in load().
        loads_[worker] = {server.metrics(), server.clientCount(), server.roomCount(), server.port(), ThreadCpuSeconds(),
                          ThreadKernelSeconds(), server.sendDelaySeconds(), server.queuedBytes()};
    }
}

ServerWorkers::Load ServerWorkers::load(int worker) {
    std::lock_guard lock(loadMutex_);
    return loads_.at(static_cast<size_t>(worker));
}

} // namespace bf
