#pragma once
#include <algorithm>
#include <cstddef>

#include "server/TokenBucket.h"

namespace bf {

// What one room may cost the server in relaying: deliveries (a message to one recipient)
// and their bytes per second, with a second's worth of burst, and the deliveries it made
// lately, which tell whether it is above its fair share of the server.
class FanoutBudget {
public:
    FanoutBudget(double deliveriesPerSecond, double bytesPerSecond)
        : deliveries_(deliveriesPerSecond, deliveriesPerSecond), bytes_(bytesPerSecond, bytesPerSecond) {}

    // True when `recipients` deliveries of `bytes` each fit at `now`; takes nothing.
    bool Holds(size_t recipients, size_t bytes, double now) {
        return deliveries_.Holds(static_cast<double>(recipients), now) &&
               bytes_.Holds(static_cast<double>(recipients * bytes), now);
    }
    void Take(size_t recipients, size_t bytes, double now) {
        deliveries_.Take(static_cast<double>(recipients), now);
        bytes_.Take(static_cast<double>(recipients * bytes), now);
        Count(recipients, now);
    }
    // Deliveries per second lately: the last whole second's or, when more, this one's so far.
    double recent(double now) {
        Count(0, now);
        return static_cast<double>(std::max(lastSecond_, thisSecond_));
    }

private:
    void Count(size_t recipients, double now) {
        if (now - windowStart_ >= 1.0) {
            lastSecond_ = now - windowStart_ < 2.0 ? thisSecond_ : 0;
            thisSecond_ = 0;
            windowStart_ = now;
        }
        thisSecond_ += recipients;
    }
    TokenBucket deliveries_, bytes_;
    double windowStart_ = 0;
    size_t thisSecond_ = 0, lastSecond_ = 0;
};

} // namespace bf
