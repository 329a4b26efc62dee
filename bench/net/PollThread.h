#pragma once
// Runs a server's poll function on a thread of its own and reads that thread's CPU
// time on request, so a server's cost can be measured apart from its clients'.
#include <atomic>
#include <functional>
#include <thread>

namespace bf::bench {

class PollThread {
public:
    explicit PollThread(std::function<void()> pollOnce) : poll_(std::move(pollOnce)) {}
    ~PollThread() { Stop(); }
    void Start();
    void Stop();
    // CPU seconds the thread has used so far; waits for the thread to read them.
    double CpuSeconds();

private:
    std::function<void()> poll_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> markWanted_{false};
    std::atomic<double> mark_{0};
};

} // namespace bf::bench
