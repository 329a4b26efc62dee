/*
 * Orders outboxes by when their oldest message arrived and flushes those that are full or due.
 * Entries are not removed when a box empties early; a differing queuedSince_ marks them stale.
 */
#include "platform/net/SendQueue.h"

#include <algorithm>

namespace bf {

void SendQueue::Add(PeerOutbox& box, wire::Channel channel, std::span<const uint8_t> message, double now) {
    if (box.empty()) {
        box.queuedSince_ = now;
        waiting_.push_back({&box, now});
    }
    box.outbox_[static_cast<size_t>(channel)].Add(message);
    box.bytes_ += message.size();
    if (box.bytes_ >= kDatagramBytes) {
        box.Flush(); // its entry in waiting_ goes stale and is skipped
        handed_ = true;
    }
}

bool SendQueue::FlushDue(double now) {
    bool any = handed_;
    handed_ = false;
    while (!waiting_.empty()) {
        Waiting w = waiting_.front();
        if (w.box->queuedSince_ != w.since) {
            waiting_.pop_front(); // flushed when it filled a datagram, or cleared
            continue;
        }
        // Entries are in order of time, so none behind this one is due either.
        if (now - w.since < delay_)
            break;
        waiting_.pop_front();
        w.box->Flush();
        any = true;
    }
    return any;
}

double SendQueue::UntilNextDue(double now) const {
    for (const Waiting& w : waiting_)
        if (w.box->queuedSince_ == w.since)
            return std::max(0.0, w.since + delay_ - now);
    return -1;
}

void SendQueue::Forget(const PeerOutbox& box) {
    // Entries hold raw pointers, so a box must be forgotten before it is destroyed.
    std::erase_if(waiting_, [&](const Waiting& w) { return w.box == &box; });
}

} // namespace bf
