#pragma once
#include <cstdint>
#include <span>

#include "platform/net/ByteWriter.h"
#include "platform/net/NetHost.h"
#include "platform/net/WireMessages.h"

namespace bf {

// What one peer is to receive on one channel until the next send tick, framed as a
// single Batch packet (see wire::ForEachInBatch): a busy room then costs a datagram per
// peer and tick rather than one per message. A lone message leaves unframed.
class Outbox {
public:
    Outbox() = default;
    Outbox(NetPeer* peer, wire::Channel channel, QueuedBytes* queued = nullptr)
        : peer_(peer), channel_(channel), queued_(queued) {}

    // Queues a message; one too big to share a packet leaves at once, on its own.
    void Add(std::span<const uint8_t> message);
    // Hands what is queued to the transport.
    void Flush();
    // Forgets what is queued.
    void Clear();
    bool empty() const { return count_ == 0; }

private:
    NetPeer* peer_ = nullptr;
    wire::Channel channel_ = wire::Channel::Reliable;
    QueuedBytes* queued_ = nullptr;
    ByteWriter bytes_;
    uint32_t count_ = 0;
};

} // namespace bf
