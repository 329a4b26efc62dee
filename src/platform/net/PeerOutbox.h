#pragma once
#include <cstddef>
#include <span>

#include "platform/net/NetHost.h"
#include "platform/net/Outbox.h"
#include "platform/net/WireMessages.h"

namespace bf {

// What one peer is to receive, on both channels, until a SendQueue flushes it: one
// datagram carries both when they fit.
class PeerOutbox {
public:
    // `queued` (optional) counts what the transport holds for the peer afterwards.
    explicit PeerOutbox(NetPeer* peer, QueuedBytes* queued = nullptr)
        : outbox_{Outbox(peer, wire::Channel::Reliable, queued), Outbox(peer, wire::Channel::Stream, queued)} {}

    bool empty() const { return queuedSince_ < 0; }
    size_t bytes() const { return bytes_; }
    // Hands what is queued to the transport.
    void Flush();
    // Forgets what is queued.
    void Clear();

private:
    friend class SendQueue;
    Outbox outbox_[wire::kChannelCount];
    double queuedSince_ = -1; // when the oldest queued message came; -1 when empty
    size_t bytes_ = 0;
};

} // namespace bf
