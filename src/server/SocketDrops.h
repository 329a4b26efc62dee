#pragma once
// Datagrams the kernel dropped for want of receive buffer, read from /proc/net/udp (per
// socket, by local port) and /proc/net/snmp (RcvbufErrors, the whole machine), so a run
// tells the server's drops from its clients'.
#include <cstdint>
#include <set>

namespace bf {

// The summed "drops" column of the loopback UDP sockets bound to any of `ports`.
uint64_t SocketDrops(const std::set<uint16_t>& ports);
// Udp RcvbufErrors for the whole machine (other programs' sockets included).
uint64_t MachineRcvbufErrors();

} // namespace bf
