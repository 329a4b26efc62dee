#pragma once
// The ceiling the room server is measured against: bare ENet on the same loopback, with
// the same fan-out (each packet to the other peers of its room, on its channel) and no
// protocol at all: no decoding, no authority, no bookkeeping.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/net/NetHost.h"

namespace bf::bench {

class EchoServer {
public:
    explicit EchoServer(size_t maxPeers);
    uint16_t port() const { return host_->port(); }
    // Relays what arrived (waiting up to 1 ms for it) and sends it.
    void Poll();

private:
    std::unique_ptr<NetHost> host_;
    std::unordered_map<uintptr_t, std::vector<NetPeer*>> rooms_; // by room index + 1
    std::vector<NetPeer*> others_;
};

} // namespace bf::bench
