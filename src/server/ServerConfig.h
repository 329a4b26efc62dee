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
    // The longest a message waits for others to share its datagram: what the server has for
    // a client leaves when its oldest message has waited this many milliseconds, or at once
    // when it fills a datagram; 0 sends at the end of every Poll. The datagrams, not the
    // protocol, are what a server pays for (each sendmsg costs about what relaying a dozen
    // messages does), and the wait is what a player feels: 3 ms keeps several messages a
    // datagram in a busy room at a latency no one notices.
    uint32_t sendIntervalMs = 3;
    // A worker (ServerWorkers) busy more than four fifths of the time waits longer, up to
    // this, and shortens the wait again once it has time to spare: on a loaded machine the
    // 3 ms wait costs more datagrams than the core it gets can send, and the socket
    // overflows (lost inputs, then dropped players) where 20 ms costs nothing.
    uint32_t maxSendIntervalMs = 20;
    // Sends a flush's datagrams with one system call and reads them in batches
    // (DatagramBatch). It saves the calls, not the kernel's work on each datagram, which
    // is most of the cost on loopback (net_datagram_cost); it also times the worker's
    // idle waiting, from which the send delay adapts.
    bool batchDatagrams = true;
    // A client that sends nothing for this long while the server is listening counts as
    // gone (a stall of the server's own loop does not count). It is pinged four times
    // within it, so a live client is heard from several times a second even when idle;
    // 3 s covers a Wi-Fi hiccup or a hitch of a few frames yet hands a crashed master's
    // room to the next player before the match notices much.
    uint32_t peerTimeoutMs = 3000;

    // Connections. A client must say Hello within `helloTimeoutMs`; at most
    // `maxUngreeted` may be waiting to (past that the oldest makes way), so idle
    // connections can take half the slots at most, and a burst of players reconnecting
    // at once after a restart still gets in; one address holds at most
    // `maxClientsPerAddress` (several players can share an address behind a router).
    uint32_t helloTimeoutMs = 5000;
    int maxUngreeted = 2000;
    int maxClientsPerAddress = 256;
    // Seats kept for clients of one address on their way to another worker (a client
    // claims its seat within a round trip; one that never does keeps it for 10 s).
    int maxSeatsOnTheWayPerAddress = 8;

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
    // A member holds at most its share of both, the budget over the members there are
    // when it adds, so one member cannot fill a room's budgets for everyone else.
    size_t maxReplayBytesPerRoom = 4 * 1024 * 1024;

    // Fan-out budgets: what relaying one message costs is paid per recipient, so a room's
    // deliveries (and their bytes) per second are bounded, and the server's in all. A
    // room over its budget has its relays dropped (counted in `overBudget`); when the
    // server is over its own, the rooms above their fair share are cut first. A full room
    // of 16 players at 50 sends and 20 calls a second makes about 17 000 deliveries a
    // second; one core relays about 600 000.
    double roomDeliveriesPerSecond = 40000;
    double roomBytesPerSecond = 8 * 1024 * 1024;
    double serverDeliveriesPerSecond = 800000;
    // What ENet may hold for a room's members, and for all clients: packets queued or
    // sent reliably and not yet acknowledged. A member that acknowledges slowly makes it
    // grow at the room's relay rate; past the room's budget its relays are dropped like
    // those over the rates, and past the server's the rooms above their fair share go
    // first. A joiner's replay (up to maxReplayBytesPerRoom) fits four times over.
    size_t maxQueuedBytesPerRoom = 16 * 1024 * 1024;
    size_t maxQueuedBytes = 512 * 1024 * 1024;
    int maxViewIdBlocksPerPlayer = 8;      // granted but not yet used up
};

} // namespace bf
