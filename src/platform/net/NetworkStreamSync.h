#pragma once
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "platform/net/WireMessages.h"

namespace bf {

class NetworkViewRegistry;

// The streamed state of networked views: the controller writes its views' observed
// components at the serialization rate, every other peer applies the newest packet of
// each sender to the views that sender controls.
class NetworkStreamSync {
public:
    int rate() const { return rate_; }
    void SetRate(int perSecond); // writes per second, 1 .. 1000

    // When a write is due at `now` (unscaled seconds): serializes every active view this
    // client controls into packets within the server's bounds and hands each to `send`.
    void Write(double now, const NetworkViewRegistry& views, int localActor,
               const std::function<void(const wire::Stream&)>& send);
    // Applies a relayed packet unless an as new one from its sender came first.
    void Apply(const wire::StreamRelay& packet, const NetworkViewRegistry& views);
    // A sender left, or this client left the room: its next packet counts as its first.
    void ForgetSender(int actor) { lastSequence_.erase(actor); }
    void ForgetSenders() { lastSequence_.clear(); }

private:
    int rate_ = 10;
    double lastWrite_ = -1;
    uint16_t sequence_ = 0;
    std::unordered_map<int, uint16_t> lastSequence_; // newest packet applied, per sender
};

} // namespace bf
