#pragma once
#include <cstddef>

#include "server/TokenBucket.h"

namespace bf {

// Two token buckets, messages and bytes, refilled with the clock. A packet passes when
// both have room for it; one that does not is dropped and counted, and `flooding()`
// turns true once a client keeps sending past the limit for long.
class RateLimiter {
public:
    RateLimiter(double messagesPerSecond, double messageBurst, double bytesPerSecond,
                double byteBurst, int dropLimit);

    // `now` in seconds of a steady clock.
    bool Allow(size_t bytes, double now);
    bool flooding() const { return droppedInWindow_ > dropLimit_; }

private:
    TokenBucket messages_, bytes_;
    double windowStart_ = 0;
    int droppedInWindow_ = 0;
    int dropLimit_;
};

} // namespace bf
