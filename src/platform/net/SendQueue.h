#pragma once
// When a host serving many peers sends: each peer's messages leave together once the
// oldest has waited `delay` seconds, or at once when they fill a datagram. Every
// datagram costs the sender a system call and the kernel a delivery, so sharing them is
// what makes a busy server cheap; the delay bounds what that sharing adds to latency.
#include <cstddef>
#include <deque>
#include <span>

#include "platform/net/PeerOutbox.h"

namespace bf {

class SendQueue {
public:
    // Payload of both channels that fills one datagram of ENet's default MTU (1392
    // bytes), leaving room for its protocol and command headers.
    static constexpr size_t kDatagramBytes = 1200;

    explicit SendQueue(double delaySeconds) : delay_(delaySeconds) {}

    void Add(PeerOutbox& box, wire::Channel channel, std::span<const uint8_t> message, double now);
    // Flushes every outbox whose oldest message has waited the delay; true when this or
    // an Add since the last call handed anything to the transport (the host then has
    // datagrams to push out).
    bool FlushDue(double now);
    // Seconds from `now` until the next outbox is due; < 0 when none waits.
    double UntilNextDue(double now) const;
    // A new delay, from the next flush on (the queue stays in order: the oldest is due first).
    void SetDelay(double seconds) { delay_ = seconds; }
    double delay() const { return delay_; }
    // Drops `box` from the queue (its peer is going); what it held is its owner's affair.
    void Forget(const PeerOutbox& box);

private:
    struct Waiting {
        PeerOutbox* box;
        double since; // the box's queuedSince_ when it was queued; stale once it differs
    };
    double delay_;
    bool handed_ = false;
    std::deque<Waiting> waiting_; // oldest first
};

} // namespace bf
