#pragma once

namespace bf {

// Where the room client is on its way from nothing to a room and back. The names read
// as a status line once a blank goes before each capital ("Connecting To Master Server").
enum class ClientState {
    PeerCreated,              // never connected
    ConnectingToMasterServer,
    ConnectedToMasterServer,
    JoiningLobby,
    JoinedLobby,
    Joining,                  // a join or create request is on its way
    Joined,                   // in a room
    Leaving,
    Disconnecting,
    Disconnected,
};

const char* ClientStateName(ClientState state);

} // namespace bf
