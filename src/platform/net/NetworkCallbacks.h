#pragma once
#include <string>

#include "platform/net/DisconnectCause.h"
#include "platform/net/NetValue.h"
#include "platform/net/NetworkPlayer.h"

namespace bf {

// What the room client tells the game. A component implements the ones it needs and
// registers with NetworkClient::AddCallbackTarget (in OnEnable; remove it in OnDisable).
// All of them run in the engine's OnFrameBegin, before any Update of that frame, and
// the client's state already reflects the event when they run.
class NetworkCallbacks {
public:
    virtual ~NetworkCallbacks() = default;
    // The server accepted this client; matchmaking calls may follow.
    virtual void OnConnectedToMaster() {}
    virtual void OnJoinedLobby() {}
    // JoinRandomRoom found no open room that fits; `returnCode` is a wire::ErrorCode.
    virtual void OnJoinRandomFailed(short /*returnCode*/, const std::string& /*message*/) {}
    virtual void OnCreateRoomFailed(short /*returnCode*/, const std::string& /*message*/) {}
    // Before OnJoinedRoom, on the client that created the room.
    virtual void OnCreatedRoom() {}
    // The room and its player list are in place. Objects already in the room and
    // buffered calls arrive right after, in the same frame.
    virtual void OnJoinedRoom() {}
    // After LeaveRoom; this client's copies of networked objects are gone.
    virtual void OnLeftRoom() {}
    virtual void OnDisconnected(DisconnectCause /*cause*/) {}
    // Every peer, the new master included, when the role moves.
    virtual void OnMasterClientSwitched(const NetworkPlayer& /*newMasterClient*/) {}
    virtual void OnPlayerEnteredRoom(const NetworkPlayer& /*player*/) {}
    // The player is out of the room's list and its owned objects are destroyed.
    virtual void OnPlayerLeftRoom(const NetworkPlayer& /*player*/) {}
    virtual void OnPlayerPropertiesUpdate(const NetworkPlayer& /*player*/, const NetProperties& /*changed*/) {}
};

} // namespace bf
