#pragma once
// Runs a server's poll function on a thread of its own and reads, on request and from
// inside that thread, its CPU time and the server's datagram counts, so a server's cost
// can be measured apart from its clients'.
#include <atomic>
#include <functional>
#include <thread>

namespace bf::bench {

class PollThread {
public:
    struct Mark {
        double cpuSeconds = 0, kernelSeconds = 0;
        uint64_t datagramsOut = 0, datagramsIn = 0;
        uint64_t sendCalls = 0; // the system calls that sent the datagrams
    };
    PollThread(std::function<void()> pollOnce, std::function<void(Mark&)> counts)
        : poll_(std::move(pollOnce)), counts_(std::move(counts)) {}
    ~PollThread() { Stop(); }
    void Start();
    void Stop();
    // The thread's CPU seconds and the datagram counts so far; waits for the thread.
    Mark Take();

private:
    std::function<void()> poll_;
    std::function<void(Mark&)> counts_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> markWanted_{false};
    Mark mark_; // written by the thread while markWanted_ is set
};

} // namespace bf::bench
