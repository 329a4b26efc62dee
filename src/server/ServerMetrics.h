#pragma once
#include <cstdint>

namespace bf {

// Running totals since the server started; the metrics line prints their rates.
struct ServerMetrics {
    uint64_t messagesIn = 0;   // packets read from clients, malformed ones included
    uint64_t messagesOut = 0;  // packets queued to clients (a fan-out counts per recipient)
    uint64_t bytesIn = 0;
    uint64_t bytesOut = 0;
    uint64_t datagramsIn = 0;  // UDP datagrams, ENet's own (acknowledgements, pings) included
    uint64_t datagramsOut = 0;
    uint64_t sendCalls = 0;    // system calls that sent them (one per datagram unless batched)
    uint64_t receiveCalls = 0; // system calls that read datagrams
    uint64_t sendFailures = 0; // datagrams the kernel refused (its send buffer full)
    uint64_t rejected = 0;     // well-formed requests refused: authority, state, bounds
    uint64_t malformed = 0;    // packets that did not decode
    uint64_t throttled = 0;    // packets dropped by the rate limit
    uint64_t staleStreams = 0; // stream states of views not (or no longer) in the room
    uint64_t kicked = 0;       // clients disconnected for flooding or garbage
    uint64_t overBudget = 0;   // relays dropped because their room or the server was over its fan-out budget
    uint64_t refusedConnections = 0; // over the server's, an address's or the ungreeted cap
    uint64_t helloTimeouts = 0;      // connections that never said Hello in time
    uint64_t logLinesHeld = 0;       // refusal lines not written (their refusals are counted)
    uint64_t roomsCreated = 0;
    uint64_t connections = 0;

    // Field by field, for the totals over workers and the growth between two readings.
    ServerMetrics& operator+=(const ServerMetrics& o) {
        for (auto field : kFields)
            this->*field += o.*field;
        return *this;
    }
    ServerMetrics& operator-=(const ServerMetrics& o) {
        for (auto field : kFields)
            this->*field -= o.*field;
        return *this;
    }

private:
    static constexpr uint64_t ServerMetrics::*kFields[] = {
        &ServerMetrics::messagesIn, &ServerMetrics::messagesOut, &ServerMetrics::bytesIn,
        &ServerMetrics::bytesOut, &ServerMetrics::datagramsIn, &ServerMetrics::datagramsOut,
        &ServerMetrics::sendCalls, &ServerMetrics::receiveCalls, &ServerMetrics::sendFailures,
        &ServerMetrics::rejected, &ServerMetrics::malformed, &ServerMetrics::throttled,
        &ServerMetrics::staleStreams, &ServerMetrics::kicked, &ServerMetrics::overBudget,
        &ServerMetrics::refusedConnections, &ServerMetrics::helloTimeouts, &ServerMetrics::logLinesHeld,
        &ServerMetrics::roomsCreated, &ServerMetrics::connections};
};

} // namespace bf
