/*
 * Admits a packet only if both buckets can pay for it, and counts refusals in windows of at least
 * a second for flooding().
 */
#include "server/RateLimiter.h"

namespace bf {

RateLimiter::RateLimiter(double messagesPerSecond, double messageBurst, double bytesPerSecond,
                         double byteBurst, int dropLimit)
    : messages_(messagesPerSecond, messageBurst), bytes_(bytesPerSecond, byteBurst), dropLimit_(dropLimit) {}

bool RateLimiter::Allow(size_t bytes, double now) {
    if (now - windowStart_ >= 1.0) {
        windowStart_ = now;
        droppedInWindow_ = 0;
    }
    double size = static_cast<double>(bytes);
    // The message bucket is only tested here, so a packet refused for its size costs no message
    // token.
    if (!messages_.Holds(1.0, now) || !bytes_.Take(size, now)) {
        ++droppedInWindow_;
        return false;
    }
    messages_.Take(1.0, now);
    return true;
}

} // namespace bf
