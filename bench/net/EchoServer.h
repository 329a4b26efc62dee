#pragma once
// The ceiling the room server is measured against: bare ENet on the same loopback, with
// the same fan-out (each packet to the other peers of its room, on its channel) and the
// same rule for when a peer's messages leave, but no protocol at all: no decoding, no authority, no
// bookkeeping.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/net/NetHost.h"
#include "platform/net/SendQueue.h"

namespace bf::bench {

class EchoServer {
public:
    // `batch`: datagrams in batches, as the room server sends them by default.
    EchoServer(size_t maxPeers, uint32_t sendIntervalMs, bool batch);
    uint16_t port() const { return host_->port(); }
    const NetHost& host() const { return *host_; }
    // Relays what arrived (waiting up to 1 ms for it) and sends it.
    void Poll();

private:
    struct Member {
        uintptr_t room;
        PeerOutbox outbox;
    };
    std::unique_ptr<NetHost> host_;
    std::unordered_map<uintptr_t, std::vector<NetPeer*>> rooms_; // by room index + 1
    std::unordered_map<NetPeer*, Member> members_;
    SendQueue sendQueue_;
};

} // namespace bf::bench
