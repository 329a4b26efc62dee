#pragma once
#include <cstdint>
#include <string>

#include "platform/net/NetHost.h"
#include "platform/net/PeerOutbox.h"
#include "platform/net/NetValue.h"
#include "server/RateLimiter.h"

namespace bf {

class ServerRoom;

// One connected client, as the server knows it. Owned by the RoomServer; a room holds
// sessions by pointer only while they are its members.
struct ServerSession {
    ServerSession(NetPeer* peer, uint64_t id, const RateLimiter& limiter, QueuedBytes* queued)
        : peer(peer), id(id), limiter(limiter), queued(queued), outbox(peer, queued) {}

    NetPeer* peer;
    uint64_t id;                 // connection number, for logs
    std::string address;
    bool welcomed = false;       // sent a Hello of our protocol version
    std::string appVersion;      // only clients of one version meet
    std::string nickName;
    NetProperties properties;
    ServerRoom* room = nullptr;
    bool joining = false;        // sent to another worker, or waiting for its room's creator
    int32_t actor = 0;           // in `room`
    RateLimiter limiter;
    QueuedBytes* queued;         // what ENet holds for the client, in the server's table
    double connectedAt = 0;      // for the deadline to say Hello
    PeerOutbox outbox;           // until the SendQueue sends it
    int malformed = 0;
};

} // namespace bf
