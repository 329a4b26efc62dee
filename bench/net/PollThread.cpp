/*
 * Repeats the poll callback on one thread; a caller raises a flag, and the loop fills the mark
 * between polls.
 */
#include "PollThread.h"

#include <chrono>
#include <pthread.h>

#include "server/ServerWorkers.h"

namespace bf::bench {

void PollThread::Start() {
    running_ = true;
    thread_ = std::thread([this] {
        pthread_setname_np(pthread_self(), "server"); // for profilers: perf report --comm server
        while (running_) {
            poll_();
            if (markWanted_) {
                mark_.cpuSeconds = ServerWorkers::ThreadCpuSeconds();
                mark_.kernelSeconds = ServerWorkers::ThreadKernelSeconds();
                counts_(mark_);
                // Cleared last, since this store is what lets Take read a finished mark_.
                markWanted_ = false;
            }
        }
    });
}

void PollThread::Stop() {
    // The exchange lets one call join; the destructor's Stop after an explicit one does nothing.
    if (running_.exchange(false))
        thread_.join();
}

PollThread::Mark PollThread::Take() {
    markWanted_ = true;
    while (markWanted_ && running_)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    return mark_;
}

} // namespace bf::bench
