#pragma once
#include <cstdint>

namespace bf {

// Why a connection to the room service ended. The server's reasons travel as the code
// of the ENet disconnect; the others are found by the client itself.
enum class DisconnectCause : uint32_t {
    None = 0,
    DisconnectByClientLogic,  // this client called Disconnect
    DisconnectByServerLogic,  // the server closed the connection (shutting down)
    ServerTimeout,            // the server stopped answering
    ExceptionOnConnect,       // no server answered at the address
    MaxCcuReached,            // the server holds its maximum of clients
    InvalidVersion,           // the server speaks another protocol version
    DisconnectByFlooding,     // this client sent more than the server's rate limit
    DisconnectByMalformed,    // this client sent too many packets the server could not read
    InvalidAddress,           // the configured address does not resolve
};

const char* DisconnectCauseName(DisconnectCause cause);

} // namespace bf
