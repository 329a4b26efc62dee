#pragma once
// The match scene's way into a room: connects once, then joins a random open room of the
// stored mode and room size, or has the server create one. The server does both in one
// request (Matchmaking::JoinRandomOrCreateRoom): two clients whose separate join failed
// in the same tick would otherwise each create a room and never meet. A failed random
// join, should the server send one, is still answered by creating a room.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/net/NetworkCallbacks.h"

namespace bf {

class NetworkClient;

class ConnectAndJoinRandomRoom : public Component, public NetworkCallbacks {
public:
    bool AutoConnect = true;
    uint8_t Version = 1;        // the first part of the game version
    bool ConnectInUpdate = true; // the connection request is still to be made
    int sizeRoom = 2;            // the stored "SizeRoom" from the first frame on

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void OnConnectedToMaster() override;
    void OnJoinedLobby() override;
    void OnJoinRandomFailed(short returnCode, const std::string& message) override;
    void OnDisconnected(DisconnectCause cause) override;
    void OnJoinedRoom() override;

    static void Expose(FieldRegistry::Builder<ConnectAndJoinRandomRoom>& f);

private:
    NetworkClient* client() const;
    void JoinRandomRoom();
};

} // namespace bf
