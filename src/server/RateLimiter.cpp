#include "server/RateLimiter.h"

#include <algorithm>

namespace bf {

RateLimiter::RateLimiter(double messagesPerSecond, double messageBurst, double bytesPerSecond,
                         double byteBurst, int dropLimit)
    : messageRate_(messagesPerSecond), messageBurst_(messageBurst), byteRate_(bytesPerSecond),
      byteBurst_(byteBurst), messages_(messageBurst), bytes_(byteBurst), dropLimit_(dropLimit) {}

bool RateLimiter::Allow(size_t bytes, double now) {
    if (last_ >= 0) {
        double dt = std::max(0.0, now - last_);
        messages_ = std::min(messageBurst_, messages_ + dt * messageRate_);
        bytes_ = std::min(byteBurst_, bytes_ + dt * byteRate_);
    }
    last_ = now;
    if (now - windowStart_ >= 1.0) {
        windowStart_ = now;
        droppedInWindow_ = 0;
    }
    double size = static_cast<double>(bytes);
    if (messages_ < 1.0 || bytes_ < size) {
        ++droppedInWindow_;
        return false;
    }
    messages_ -= 1.0;
    bytes_ -= size;
    return true;
}

} // namespace bf
