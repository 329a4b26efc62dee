#pragma once
#include <algorithm>

namespace bf {

// The longest a client's messages wait for others to share their datagram, chosen from
// how busy the worker is. Datagrams are what a worker pays for, and a shorter wait means
// more of them: a worker with time to spare waits the least it is configured to, and one
// that is busy nearly all the time (or has its core taken by other work on the machine)
// waits longer, up to `most`, rather than fall behind until its socket overflows and
// players' inputs are lost. Busy is the share of each window not spent waiting for
// datagrams.
class SendDelay {
public:
    static constexpr double kWindowSeconds = 0.1;
    static constexpr double kBusy = 0.8;  // above this the wait grows by half
    static constexpr double kSpare = 0.6; // below this it shrinks by a fifth

    SendDelay(double least, double most) : least_(least), most_(std::max(least, most)), delay_(least) {}

    double seconds() const { return delay_; }

    // Given the worker's total idle time so far at `now`; true when the delay changed.
    bool Update(double now, double idleSeconds) {
        if (windowStart_ < 0) {
            windowStart_ = now;
            idleAtStart_ = idleSeconds;
            return false;
        }
        double elapsed = now - windowStart_;
        if (elapsed < kWindowSeconds)
            return false;
        double busy = 1 - (idleSeconds - idleAtStart_) / elapsed;
        windowStart_ = now;
        idleAtStart_ = idleSeconds;
        double before = delay_;
        if (busy > kBusy)
            delay_ = std::min(most_, std::max(delay_, 0.001) * 1.5);
        else if (busy < kSpare)
            delay_ = delay_ * 0.8 < least_ + 0.0005 ? least_ : delay_ * 0.8;
        return delay_ != before;
    }

private:
    double least_, most_;
    double delay_;
    double windowStart_ = -1, idleAtStart_ = 0;
};

} // namespace bf
