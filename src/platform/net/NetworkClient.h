#pragma once
// The room client of one engine: connection, matchmaking, the current room, networked
// objects, remote procedure calls and streams.
//
// [SECTION] Connection    ConnectUsingSettings, Disconnect, state, GetPing, offline mode
// [SECTION] Matchmaking   JoinLobby, JoinRandomRoom, CreateRoom, JoinRandomOrCreateRoom, LeaveRoom
// [SECTION] Room          currentRoom, localPlayer, isMasterClient, SetMasterClient, SetRoomOpen
// [SECTION] Objects       Instantiate, InstantiateRoomObject, Destroy, GetView
// [SECTION] Rates         sendRate, serializationRate
// [SECTION] Callbacks     AddCallbackTarget, RemoveCallbackTarget
//
// Everything runs on the engine's main loop. Received messages are handled, and the
// callbacks run, in OnFrameBegin; outgoing traffic (calls, streams written at the
// serialization rate) leaves in OnFrameEnd, at most `sendRate` times a second.
//
// Offline mode stands in for the service (OfflineRoomService): requests get their answers
// at once and the callbacks the next frame; joining makes a local room with this client
// as its master, Instantiate creates local objects, and calls for everyone or for the
// master run here at once. Everything else takes the path of an online room.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Subsystem.h"
#include "platform/net/ByteWriter.h"
#include "platform/net/ClientState.h"
#include "platform/net/DisconnectCause.h"
#include "platform/net/NetValue.h"
#include "platform/net/NetworkCallbackTargets.h"
#include "platform/net/NetworkCallbacks.h"
#include "platform/net/NetworkRoom.h"
#include "platform/net/NetworkSettings.h"
#include "platform/net/NetworkStreamSync.h"
#include "platform/net/NetworkView.h"
#include "platform/net/NetworkViewRegistry.h"
#include "platform/net/RoomService.h"
#include "platform/net/WireMessages.h"

namespace bf {

class Engine;
class GameObject;

using RoomOptions = wire::RoomOptions;
using MatchmakingMode = wire::MatchmakingMode;

class NetworkClient final : public Subsystem, private RoomService::Listener {
public:
    explicit NetworkClient(Engine& engine);
    ~NetworkClient() override;

    // --- [SECTION] Connection ---------------------------------------------------------------
    // Starts connecting; OnConnectedToMaster follows, or OnDisconnected. Clients of other
    // `gameVersion`s never share a room. False when already connected or connecting.
    bool ConnectUsingSettings(const NetworkSettings& settings, std::string gameVersion);
    // The same with the settings the application keeps (see SetAppSettings).
    bool ConnectUsingSettings(std::string gameVersion) {
        return ConnectUsingSettings(appSettings_, std::move(gameVersion));
    }
    // Where the application's service is: set once at start-up from the built-in
    // default, BOXFIRE_SERVER and --server, and used by every later connection.
    const NetworkSettings& appSettings() const { return appSettings_; }
    void SetAppSettings(NetworkSettings settings) { appSettings_ = std::move(settings); }
    // Leaves the room and the server; OnDisconnected(DisconnectByClientLogic) follows.
    void Disconnect();
    ClientState state() const { return state_; }
    const char* stateName() const { return ClientStateName(state_); }
    // Accepted by the server (or offline).
    bool isConnected() const;
    bool inLobby() const { return state_ == ClientState::JoinedLobby; }
    bool inRoom() const { return room_.has_value() && state_ == ClientState::Joined; }
    // Round-trip time to the server in milliseconds; 0 offline or unconnected.
    int GetPing() const;
    bool offlineMode() const { return offline_; }
    // Only while disconnected; turning it on counts as being connected at once.
    void SetOfflineMode(bool offline);
    const std::string& gameVersion() const { return gameVersion_; }
    const std::string& nickName() const { return nickName_; }
    void SetNickName(std::string name); // before connecting
    // Called when nothing answers at a loopback address; returning true means a server
    // has been started there and the client tries once more. The embedded server
    // installs itself through this.
    void SetServerFallback(std::function<bool(const NetworkSettings&)> fallback) { fallback_ = std::move(fallback); }

    // --- [SECTION] Matchmaking --------------------------------------------------------------
    bool JoinLobby();
    // Joins an open, visible room of `expectedMaxPlayers` (0: any) whose lobby-listed
    // properties hold every entry of `expected`; OnJoinedRoom or OnJoinRandomFailed.
    bool JoinRandomRoom(const NetProperties& expected, int expectedMaxPlayers,
                        MatchmakingMode mode = MatchmakingMode::SerialMatching);
    // As JoinRandomRoom, but the server creates the room when none fits, in the same
    // step, so that many clients asking at once fill rooms one after another.
    bool JoinRandomOrCreateRoom(const NetProperties& expected, int expectedMaxPlayers,
                                const RoomOptions& options,
                                MatchmakingMode mode = MatchmakingMode::SerialMatching);
    // An empty name lets the server name the room. OnCreatedRoom and OnJoinedRoom, or
    // OnCreateRoomFailed.
    bool CreateRoom(std::string_view name, const RoomOptions& options);
    bool LeaveRoom();

    // --- [SECTION] Room ---------------------------------------------------------------------
    const NetworkRoom* currentRoom() const { return room_ ? &*room_ : nullptr; }
    const NetworkPlayer* localPlayer() const;
    int localActorNumber() const { return localActor_; }
    bool isMasterClient() const;
    const NetworkPlayer* masterClient() const;
    // Master client only: hands the role to another player of the room. Every peer gets
    // OnMasterClientSwitched when the server has made the change.
    bool SetMasterClient(const NetworkPlayer& player);
    // Master client only.
    bool SetRoomOpen(bool isOpen);
    bool SetRoomVisible(bool isVisible);
    // Merged into the local player's properties and sent to the room.
    bool SetLocalPlayerProperties(const NetProperties& properties);

    // --- [SECTION] Objects ------------------------------------------------------------------
    // Creates the registered template `templateName` on every peer of the room, owned by
    // this client; later joiners get it too. The template must carry a NetworkView.
    // Null, with a log line, outside a room, for an unknown template or without one.
    GameObject* Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation,
                            std::vector<NetValue> data = {});
    // The same as a room object: controlled by whoever is master client, it outlives its
    // creator. Master client only.
    GameObject* InstantiateRoomObject(std::string_view templateName, Vector3 position,
                                      Quaternion rotation, std::vector<NetValue> data = {});
    // Destroys a networked object on every peer. Only its controller may; false otherwise.
    bool Destroy(GameObject* object);
    NetworkView* GetView(int viewId) const { return views_.Get(viewId); }

    // --- [SECTION] Rates --------------------------------------------------------------------
    // Packets sent per second, and stream writes per second (at most the send rate is
    // useful). Defaults 30 and 10; the game sets 50 and 25.
    int sendRate() const { return sendRate_; }
    void SetSendRate(int perSecond);
    int serializationRate() const { return streams_.rate(); }
    void SetSerializationRate(int perSecond) { streams_.SetRate(perSecond); }

    // --- [SECTION] Callbacks ----------------------------------------------------------------
    // A target that is also a Component is dropped on its own when destroyed.
    void AddCallbackTarget(NetworkCallbacks* target) { callbacks_.Add(target); }
    void RemoveCallbackTarget(NetworkCallbacks* target) { callbacks_.Remove(target); }

    // --- Internal: NetworkView ---------------------------------------------------------------
    bool RegisterView(NetworkView& view) { return views_.Register(view); }
    void UnregisterView(NetworkView& view) { views_.Unregister(view); }
    void SendRpc(NetworkView& view, std::string_view method, RpcTarget target, int targetActor,
                 std::vector<NetValue> args);

    void OnFrameBegin() override;
    void OnFrameEnd() override;
    void OnShutdown() override;

private:
    void OnServiceMessage(const wire::ServerMessage& message) override;
    void OnServiceEnded(DisconnectCause cause) override;
    RoomService::Listener& listener() { return *this; } // the base is private
    // Starts a connection through `service`: OnConnectedToMaster or OnDisconnected follows.
    // `what` names it in a log line when it cannot start.
    bool Open(std::unique_ptr<RoomService> service, const std::string& what);
    void EndConnection(DisconnectCause cause);
    void ResetRoom();

    void Handle(const wire::Welcome& m);
    void Handle(const wire::Refused& m);
    void Handle(const wire::JoinedLobby& m);
    void Handle(const wire::JoinFailed& m);
    void Handle(const wire::JoinedRoom& m);
    void Handle(const wire::LeftRoom& m);
    void Handle(const wire::PlayerJoined& m);
    void Handle(const wire::PlayerLeft& m);
    void Handle(const wire::MasterChanged& m);
    void Handle(const wire::RoomFlagsChanged& m);
    void Handle(const wire::PlayerPropsChanged& m);
    void Handle(const wire::Instantiated& m);
    void Handle(const wire::Destroyed& m);
    void Handle(const wire::RpcCall& m);
    void Handle(const wire::StreamRelay& m);
    void Handle(const wire::ViewIds& m);
    // Moving to the worker that holds the room is the service's own affair.
    void Handle(const wire::MoveToWorker&) {}

    // Encodes and hands to the service; false when a field is past the wire limits.
    template <class M>
    bool Queue(const M& message, wire::Channel channel = wire::Channel::Reliable);
    bool CanRequest(const char* what) const;
    template <class Request>
    bool RequestRoom(const char* what, Request request, int expectedMaxPlayers);
    GameObject* Spawn(std::string_view templateName, Vector3 position, Quaternion rotation,
                      std::vector<NetValue> data, bool roomObject);

    // Callbacks run in OnFrameBegin: at once for what the service received there, the next
    // frame for what happened inside a call of the game's (every offline answer, a failed
    // connect, a disconnect), so that game code never runs inside its own request.
    void Notify(std::function<void(NetworkCallbacks&)> fn);
    void NotifyNextFrame(std::function<void(NetworkCallbacks&)> fn);

    Engine& engine_;
    NetworkSettings appSettings_;
    std::string gameVersion_;
    std::string nickName_;
    ClientState state_ = ClientState::PeerCreated;
    bool offline_ = false;
    std::function<bool(const NetworkSettings&)> fallback_;
    bool creatingRoom_ = false;
    bool wasInLobby_ = false;

    std::unique_ptr<RoomService> service_;
    // Services that ended inside one of their own calls live until the next Poll.
    std::vector<std::unique_ptr<RoomService>> retired_;
    RoomService* polling_ = nullptr; // the service whose messages are being handled
    ByteWriter scratch_{1024};
    int sendRate_ = 30;
    double lastSend_ = -1;

    std::optional<NetworkRoom> room_;
    int localActor_ = 0;
    NetworkViewRegistry views_{engine_};
    NetworkStreamSync streams_;

    NetworkCallbackTargets callbacks_;
    std::vector<std::function<void(NetworkCallbacks&)>> nextFrame_;
};

} // namespace bf
