/*
 * Maps each client state to its enumerator's spelling, as a string literal that callers need
 * neither copy nor free.
 */
#include "platform/net/ClientState.h"

namespace bf {

const char* ClientStateName(ClientState state) {
    switch (state) {
    case ClientState::PeerCreated: return "PeerCreated";
    case ClientState::ConnectingToMasterServer: return "ConnectingToMasterServer";
    case ClientState::ConnectedToMasterServer: return "ConnectedToMasterServer";
    case ClientState::JoiningLobby: return "JoiningLobby";
    case ClientState::JoinedLobby: return "JoinedLobby";
    case ClientState::Joining: return "Joining";
    case ClientState::Joined: return "Joined";
    case ClientState::Leaving: return "Leaving";
    case ClientState::Disconnecting: return "Disconnecting";
    case ClientState::Disconnected: return "Disconnected";
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // about a state left out.
    return "Unknown";
}

} // namespace bf
