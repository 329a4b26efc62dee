#pragma once
#include <cstdint>
#include <string>

#include "platform/net/NetworkSettings.h"

namespace bf {

// Everything an operator can set on a room server; `boxfire-server --help` lists the
// command-line names and these defaults.
struct ServerConfig {
    std::string bindAddress = "127.0.0.1"; // loopback unless told otherwise
    uint16_t port = NetworkSettings::kDefaultPort;       // 0 picks a free port (tests)
    int maxRooms = 1000;
    int maxClients = 4000;                 // ENet allows at most 4095 peers per host
    int defaultMaxPlayers = 16;            // for rooms created with maxPlayers 0
    std::string name = "boxfire";
    // What the server has for a client leaves once per this many milliseconds, batched in
    // one packet per channel; 0 sends at the end of every Poll. 20 ms matches the game's
    // send rate of 50 and keeps a datagram per client and tick: on loopback with 1000
    // clients the per-datagram cost, not the protocol, is what limits a server.
    uint32_t sendIntervalMs = 20;
    // A client that acknowledges nothing for this long counts as gone (ENet's timeout).
    uint32_t peerTimeoutMs = 10000;

    // Flood control, per client: a token bucket of messages and of bytes. Messages past
    // the bucket are dropped; a client that has more than `floodDropLimit` dropped in one
    // second is disconnected.
    double messagesPerSecond = 1000;
    double messageBurst = 2000;
    double bytesPerSecond = 512 * 1024;
    double byteBurst = 1024 * 1024;
    int floodDropLimit = 1000;
    int malformedLimit = 100;              // unreadable packets before a client is dropped

    // Per room, so that one client cannot grow a room without bound.
    int maxObjectsPerRoom = 20000;
    int maxBufferedPerRoom = 4096;
    // The bytes a room keeps to replay to joiners (object announcements and buffered
    // calls together); the counts above alone would let a room hold hundreds of megabytes.
    size_t maxReplayBytesPerRoom = 4 * 1024 * 1024;
    int maxViewIdBlocksPerPlayer = 8;      // granted but not yet used up
};

} // namespace bf
