/*
 * Takes the scene from no connection to a request for a room, driven by the network client's
 * callbacks. Start settles whether to connect and stores the matchmaking key, Update sends the
 * connection request, and the callbacks for reaching the master server or a lobby ask for a room
 * under that stored key. The object is a callback target from OnEnable to OnDisable. The client is
 * looked up in the engine at each use rather than kept.
 */
#include "network/ConnectAndJoinRandomRoom.h"

#include <spdlog/spdlog.h>

#include "network/Matchmaking.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/net/NetworkClient.h"
#include "profile/Prefs.h"

namespace bf {

NetworkClient* ConnectAndJoinRandomRoom::client() const { return engine().Get<NetworkClient>(); }

void ConnectAndJoinRandomRoom::OnEnable() {
    if (NetworkClient* c = client())
        c->AddCallbackTarget(this);
}

void ConnectAndJoinRandomRoom::OnDisable() {
    if (NetworkClient* c = client())
        c->RemoveCallbackTarget(this);
}

void ConnectAndJoinRandomRoom::Start() {
    // The settings can only switch AutoConnect off: a false value stays false whatever they say,
    // and without a client it is left as it was.
    if (NetworkClient* c = client())
        AutoConnect = AutoConnect && c->appSettings().autoConnect;
    // The size is read before the key is built, so that the key and sizeRoom agree; a preference
    // changed after Start reaches neither.
    sizeRoom = Prefs::Get(key::SizeRoom);
    Prefs::Set(key::ModeGame2, Matchmaking::Key(Prefs::Get(key::TypeGame), sizeRoom));
}

void ConnectAndJoinRandomRoom::Update() {
    NetworkClient* c = client();
    // Returning here leaves ConnectInUpdate set, so the request goes out on the first later frame
    // that passes all four tests.
    if (!c || !ConnectInUpdate || !AutoConnect || c->isConnected())
        return;
    spdlog::debug("connecting to the master server");
    // Cleared before the request and whatever its outcome, or Update would ask again each frame
    // while the connection is still being made.
    ConnectInUpdate = false;
    Scene* scene = engine().activeScene();
    // Without an active scene the build index counts as 0, so Version 1 connects as "1.0".
    c->ConnectUsingSettings(Matchmaking::GameVersion(Version, scene ? scene->buildIndex() : 0));
}

void ConnectAndJoinRandomRoom::JoinRandomRoom() {
    if (NetworkClient* c = client())
        Matchmaking(Prefs::Get(key::ModeGame2), sizeRoom).JoinRandomOrCreateRoom(*c);
}

void ConnectAndJoinRandomRoom::OnConnectedToMaster() {
    spdlog::debug("connected to the master server at {}", client()->appSettings().host);
    JoinRandomRoom();
}

void ConnectAndJoinRandomRoom::OnJoinedLobby() {
    spdlog::debug("joined the lobby at {}", client()->appSettings().host);
    JoinRandomRoom();
}

void ConnectAndJoinRandomRoom::OnJoinRandomFailed(short, const std::string&) {
    spdlog::debug("no random room at {}; creating one", client()->appSettings().host);
    if (NetworkClient* c = client())
        Matchmaking(Prefs::Get(key::ModeGame2), sizeRoom).CreateRoom(*c);
}

void ConnectAndJoinRandomRoom::OnDisconnected(DisconnectCause cause) {
    spdlog::debug("disconnected: {}", DisconnectCauseName(cause)); // no reconnect from the match scene
}

void ConnectAndJoinRandomRoom::OnJoinedRoom() {
    spdlog::debug("joined room at {}", client()->appSettings().host);
}

void ConnectAndJoinRandomRoom::Expose(FieldRegistry::Builder<ConnectAndJoinRandomRoom>& f) {
    // Looks the client up at each read of a field; without a client or a room the fields fall back
    // to empty text, false or 0.
    auto c = [](const ConnectAndJoinRandomRoom& s) { return s.engine().Get<NetworkClient>(); };
    f.Field("state", [c](const ConnectAndJoinRandomRoom& s) { return std::string(c(s) ? c(s)->stateName() : ""); })
        .Field("roomName", [c](const ConnectAndJoinRandomRoom& s) {
            const NetworkRoom* room = c(s) ? c(s)->currentRoom() : nullptr;
            return room ? room->name() : std::string();
        })
        .Field("isMasterClient", [c](const ConnectAndJoinRandomRoom& s) { return c(s) && c(s)->isMasterClient(); })
        .Field("playerCount", [c](const ConnectAndJoinRandomRoom& s) {
            const NetworkRoom* room = c(s) ? c(s)->currentRoom() : nullptr;
            return room ? room->playerCount() : 0;
        });
}

} // namespace bf
