/*
 * Turns the game's requests into wire messages, and the service's messages into state changes and
 * callbacks. A request checks state_, moves it on where an answer is awaited, and goes through
 * Queue to service_. The answer returns through OnServiceMessage to a Handle overload, which
 * updates room_, views_ or streams_ before it calls Notify. OnFrameBegin delivers postponed
 * callbacks and then polls the service; OnFrameEnd writes streams and flushes. Offline, answers
 * arrive inside Queue itself, so the state a handler tests must be set before the message is
 * queued.
 */
#include "platform/net/NetworkClient.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/net/OfflineRoomService.h"
#include "platform/net/RemoteRoomService.h"
#include "platform/net/RpcDelivery.h"
#include "platform/net/WireLimits.h"

namespace bf {

using namespace wire;

NetworkClient::NetworkClient(Engine& engine) : engine_(engine) {}

NetworkClient::~NetworkClient() = default;

// ---------------------------------------------------------------------------------------
// Connection

bool NetworkClient::ConnectUsingSettings(const NetworkSettings& settings, std::string gameVersion) {
    // In both of these states service_ is null, so Open never replaces a service that is still in
    // use.
    if (state_ != ClientState::PeerCreated && state_ != ClientState::Disconnected) {
        spdlog::warn("ConnectUsingSettings while {}; call Disconnect first", stateName());
        return false;
    }
    gameVersion_ = std::move(gameVersion);
    if (gameVersion_.size() > WireLimits::kMaxVersionLength) {
        spdlog::error("game version '{}' is longer than {} bytes", gameVersion_, WireLimits::kMaxVersionLength);
        return false;
    }
    // offline_ outlives a Disconnect, so connecting again in offline mode opens a fresh local
    // service and ignores the settings.
    if (offline_)
        return Open(std::make_unique<OfflineRoomService>(listener()), "the offline room service");
    spdlog::info("connecting to the room server at {} as '{}', version '{}'", settings.address(),
                 nickName_, gameVersion_);
    return Open(std::make_unique<RemoteRoomService>(listener(), settings, fallback_),
                "the room server at " + settings.address());
}

bool NetworkClient::Open(std::unique_ptr<RoomService> service, const std::string& what) {
    service_ = std::move(service);
    // Set before Connect, because a service may answer within that call and Handle(Welcome)
    // accepts nothing but this state.
    state_ = ClientState::ConnectingToMasterServer;
    std::string error;
    if (service_->Connect(Hello{WireLimits::kProtocolVersion, gameVersion_, nickName_}, &error))
        return true;
    spdlog::error("cannot connect to {}: {}", what, error);
    // Connect has returned, so the service can be destroyed here and need not pass through
    // retired_.
    service_.reset();
    state_ = ClientState::Disconnected;
    NotifyNextFrame([](NetworkCallbacks& c) { c.OnDisconnected(DisconnectCause::InvalidAddress); });
    return false;
}

void NetworkClient::Disconnect() {
    if (!service_)
        return;
    // Close has to come first, since EndConnection moves service_ away.
    service_->Close();
    EndConnection(DisconnectCause::DisconnectByClientLogic);
}

void NetworkClient::OnServiceEnded(DisconnectCause cause) { EndConnection(cause); }

// Common end for a disconnect by the game and one reported by the service. The old state is read
// before it is overwritten, so a connection already ended gives no second OnDisconnected. If the
// service reported its end from within Close, the second pass would find Disconnected, push a null
// pointer into retired_ and notify no one.
void NetworkClient::EndConnection(DisconnectCause cause) {
    bool notify = state_ != ClientState::Disconnected && state_ != ClientState::PeerCreated;
    ResetRoom();
    views_.ClearIdBlocks();
    // The call may come from inside the service's own Poll, so destroying it here would pull it
    // away from under its running code.
    retired_.push_back(std::move(service_));
    state_ = ClientState::Disconnected;
    if (notify) {
        spdlog::info("disconnected from the room service: {}", DisconnectCauseName(cause));
        NotifyNextFrame([cause](NetworkCallbacks& c) { c.OnDisconnected(cause); });
    }
}

bool NetworkClient::isConnected() const {
    switch (state_) {
    case ClientState::PeerCreated:
    case ClientState::ConnectingToMasterServer:
    case ClientState::Disconnected:
        return false;
    // A state added to ClientState counts as connected unless it is listed above.
    default:
        return true;
    }
}

int NetworkClient::GetPing() const { return service_ ? service_->ping() : 0; }

void NetworkClient::SetOfflineMode(bool offline) {
    if (offline == offline_)
        return;
    // Turning offline mode on is refused while an online service exists, even one still
    // connecting. Turning it off is refused only in a room; outside one the local service is
    // simply dropped.
    if (inRoom() || (service_ && !offline_)) {
        spdlog::error("SetOfflineMode({}) while {}; disconnect first", offline, stateName());
        return;
    }
    offline_ = offline;
    if (offline) {
        Open(std::make_unique<OfflineRoomService>(listener()), "the offline room service");
    } else {
        // Unlike Disconnect, this gives no OnDisconnected. The state left behind lets
        // ConnectUsingSettings be called right away.
        service_.reset();
        state_ = ClientState::Disconnected;
    }
}

void NetworkClient::SetNickName(std::string name) {
    // A long name is cut to the limit, counted in bytes, where a long version is refused. The name
    // goes out only in Open's Hello, so a change made while connected reaches the server with the
    // next connection.
    if (name.size() > WireLimits::kMaxNameLength)
        name.resize(WireLimits::kMaxNameLength);
    nickName_ = std::move(name);
}

// ---------------------------------------------------------------------------------------
// Matchmaking

bool NetworkClient::CanRequest(const char* what) const {
    // The lobby is optional: a room can be requested straight from the master server.
    // JoiningLobby, Joining and Leaving do not pass, so a second request is refused until the
    // first has its answer.
    if (state_ == ClientState::ConnectedToMasterServer || state_ == ClientState::JoinedLobby)
        return true;
    spdlog::warn("{} while {}: connect first, and leave any room", what, stateName());
    return false;
}

bool NetworkClient::JoinLobby() {
    if (!CanRequest("JoinLobby"))
        return false;
    // Comes before Queue, since Handle(JoinedLobby) drops an answer that finds any other state.
    state_ = ClientState::JoiningLobby;
    return Queue(wire::JoinLobby{});
}

bool NetworkClient::JoinRandomRoom(const NetProperties& expected, int expectedMaxPlayers,
                                   MatchmakingMode mode) {
    // The 0 is a placeholder: RequestRoom fills in the player count once it has checked the range.
    return RequestRoom("JoinRandomRoom", wire::JoinRandom{expected, 0, mode, false, {}}, expectedMaxPlayers);
}

bool NetworkClient::JoinRandomOrCreateRoom(const NetProperties& expected, int expectedMaxPlayers,
                                           const RoomOptions& options, MatchmakingMode mode) {
    // The true flag and the options let the server create a room. creatingRoom_ stays false on
    // this path, so Handle(JoinedRoom) tells a new room by its player count instead.
    return RequestRoom("JoinRandomOrCreateRoom", wire::JoinRandom{expected, 0, mode, true, options},
                       expectedMaxPlayers);
}

bool NetworkClient::CreateRoom(std::string_view name, const RoomOptions& options) {
    return RequestRoom("CreateRoom", wire::CreateRoom{std::string(name), options}, 0);
}

template <class Request>
bool NetworkClient::RequestRoom(const char* what, Request request, int expectedMaxPlayers) {
    // Without this check 256 would wrap to 0 in the cast below, and 0 asks for a room of any size.
    if (expectedMaxPlayers < 0 || expectedMaxPlayers > 255) {
        spdlog::error("{}: an expected maximum of {} players does not fit a byte", what, expectedMaxPlayers);
        return false;
    }
    if (!CanRequest(what))
        return false;
    if constexpr (std::is_same_v<Request, wire::JoinRandom>)
        request.expectedMaxPlayers = static_cast<uint8_t>(expectedMaxPlayers);
    // The state moves first: an offline answer arrives inside Queue.
    ClientState before = state_;
    // Kept for Handle(JoinFailed), which has to put the client back where it asked from.
    wasInLobby_ = before == ClientState::JoinedLobby;
    creatingRoom_ = std::is_same_v<Request, wire::CreateRoom>;
    state_ = ClientState::Joining;
    // Nothing went out, so no answer will come. Without the way back to the old state the client
    // would stay in Joining, where CanRequest turns down every further request.
    if (!Queue(request)) {
        spdlog::error("{}: a name or property is past the wire limits; nothing sent", what);
        state_ = before;
        creatingRoom_ = false;
        return false;
    }
    return true;
}

bool NetworkClient::LeaveRoom() {
    if (!inRoom()) {
        spdlog::warn("LeaveRoom while {}: not in a room", stateName());
        return false;
    }
    // The room is cleared and the state moved before the message is queued: offline, LeftRoom is
    // handled inside Queue, needs Leaving, and leads to a callback that promises the objects are
    // gone. Online, messages of the old room that still arrive find inRoom() false and are
    // dropped.
    ResetRoom();
    state_ = ClientState::Leaving;
    return Queue(wire::LeaveRoom{});
}

// Used for leaving and for losing the connection. The objects are destroyed while room_ and
// localActor_ are still set, so whatever runs during their destruction still sees the room it
// belonged to.
void NetworkClient::ResetRoom() {
    if (room_)
        views_.DestroyInstantiated([](const NetworkView&) { return true; });
    room_.reset();
    localActor_ = 0;
    streams_.ForgetSenders();
}

// ---------------------------------------------------------------------------------------
// Room

const NetworkPlayer* NetworkClient::localPlayer() const {
    return room_ ? room_->GetPlayer(localActor_) : nullptr;
}

bool NetworkClient::isMasterClient() const {
    return inRoom() && room_->master_ == localActor_;
}

const NetworkPlayer* NetworkClient::masterClient() const {
    return room_ ? room_->GetPlayer(room_->master_) : nullptr;
}

// Only asks for the change: master_ stays as it is until Handle(MasterChanged), so online
// isMasterClient() is still true when this returns.
bool NetworkClient::SetMasterClient(const NetworkPlayer& player) {
    if (!isMasterClient()) {
        spdlog::warn("SetMasterClient: only the master client hands the role over");
        return false;
    }
    if (!room_->GetPlayer(player.actorNumber)) {
        spdlog::warn("SetMasterClient: actor {} is not in the room", player.actorNumber);
        return false;
    }
    return Queue(SetMaster{player.actorNumber});
}

bool NetworkClient::SetRoomOpen(bool isOpen) {
    if (!isMasterClient()) {
        spdlog::debug("SetRoomOpen({}) ignored: only the master client changes room flags", isOpen);
        return false;
    }
    // The local copy changes at once, without waiting for the server. The message carries both
    // flags, so the one not being changed is taken from this copy.
    room_->options_.isOpen = isOpen;
    return Queue(SetRoomFlags{isOpen, room_->options_.isVisible});
}

bool NetworkClient::SetRoomVisible(bool isVisible) {
    if (!isMasterClient()) {
        spdlog::debug("SetRoomVisible({}) ignored: only the master client changes room flags", isVisible);
        return false;
    }
    // In an open, visible room, SetRoomOpen(false) sends {false, true}; SetRoomVisible(false)
    // right after it sends {false, false}, because the first call already updated options_.
    room_->options_.isVisible = isVisible;
    return Queue(SetRoomFlags{room_->options_.isOpen, isVisible});
}

bool NetworkClient::SetLocalPlayerProperties(const NetProperties& properties) {
    if (!inRoom()) {
        spdlog::warn("SetLocalPlayerProperties outside a room");
        return false;
    }
    // Find has a result here: Handle(JoinedRoom) turns down a list without the local actor, and
    // Handle(PlayerLeft) does not remove it.
    NetworkPlayer* me = room_->Find(localActor_);
    // Keys that are not in `properties` keep their values, and only the given entries are sent.
    for (const auto& [key, value] : properties)
        me->customProperties.insert_or_assign(key, value);
    return Queue(SetPlayerProps{properties});
}

// ---------------------------------------------------------------------------------------
// Objects

GameObject* NetworkClient::Instantiate(std::string_view templateName, Vector3 position,
                                       Quaternion rotation, std::vector<NetValue> data) {
    return Spawn(templateName, position, rotation, std::move(data), false);
}

GameObject* NetworkClient::InstantiateRoomObject(std::string_view templateName, Vector3 position,
                                                 Quaternion rotation, std::vector<NetValue> data) {
    if (!isMasterClient()) {
        spdlog::error("InstantiateRoomObject('{}'): only the master client creates room objects",
                      templateName);
        return nullptr;
    }
    return Spawn(templateName, position, rotation, std::move(data), true);
}

GameObject* NetworkClient::Spawn(std::string_view templateName, Vector3 position, Quaternion rotation,
                                 std::vector<NetValue> data, bool roomObject) {
    // Every check up to the id count runs before anything is built, so these refusals leave
    // nothing to undo.
    if (!inRoom()) {
        spdlog::error("Instantiate('{}') outside a room: join one first, or use offline mode", templateName);
        return nullptr;
    }
    if (!engine_.HasTemplate(templateName)) {
        spdlog::error("Instantiate('{}'): no template of that name is registered", templateName);
        return nullptr;
    }
    if (data.size() > WireLimits::kMaxArguments || templateName.size() > WireLimits::kMaxNameLength) {
        spdlog::error("Instantiate('{}'): name or data past the wire limits", templateName);
        return nullptr;
    }
    // How many ids the template needs is not known before Build, so there must be enough for the
    // largest object allowed.
    if (views_.freeIds() < WireLimits::kMaxViewsPerObject) {
        spdlog::error("Instantiate('{}'): out of view ids until the server grants more", templateName);
        return nullptr;
    }
    std::vector<int32_t> ids;
    // The message takes its copy of `data` now, because Build receives the original by move. Its
    // view ids stay empty until Build has assigned them.
    wire::Instantiate sent{std::string(templateName), {}, roomObject, position, rotation, data};
    GameObject* go = views_.Build(templateName, position, rotation, ids, roomObject ? 0 : localActor_,
                                  localActor_, std::move(data));
    // Stands before the null check, so a request for more ids that has become due goes out even
    // when Build fails.
    if (views_.TakeIdRequest())
        Queue(RequestViewIds{});
    if (!go)
        return nullptr;
    sent.viewIds = std::move(ids);
    // No peer has heard of the object yet, so removing the local one is enough and no network
    // Destroy is sent.
    if (!Queue(sent)) {
        spdlog::error("Instantiate('{}'): a value of its data is past the wire limits; not created", templateName);
        engine_.DestroyImmediate(go);
        return nullptr;
    }
    return go;
}

bool NetworkClient::Destroy(GameObject* object) {
    if (!object)
        return false;
    NetworkView* view = object->GetComponent<NetworkView>();
    if (!view || view->viewID() == 0) {
        spdlog::error("network Destroy('{}'): the object has no network view; use Engine::Destroy",
                      object->name());
        return false;
    }
    // The controller counts here, not the creator: a room object is controlled by whoever is
    // master client now.
    if (!view->isMine()) {
        spdlog::error("network Destroy('{}'): view {} is controlled by actor {}, not by this client",
                      object->name(), view->viewID(), view->controllerActorNr());
        return false;
    }
    // The message is queued while the view still exists to give its id. Outside a room the object
    // is only destroyed here.
    if (inRoom())
        Queue(wire::Destroy{view->viewID()});
    views_.DestroyObject(*view);
    return true;
}

// ---------------------------------------------------------------------------------------
// Calls

void NetworkClient::SendRpc(NetworkView& view, std::string_view method, RpcTarget target,
                            int targetActor, std::vector<NetValue> args) {
    if (view.viewID() == 0) {
        spdlog::error("RPC '{}' on '{}', whose view has no id: instantiate it through NetworkClient "
                      "or give a scene view its id", method, view.gameObject().name());
        return;
    }
    // For reduces the situation to a refusal, whether to send and whether to run here. Sending and
    // running here do not exclude each other.
    RpcDelivery delivery = RpcDelivery::For({
        .target = target,
        .offline = offline_,
        .inRoom = inRoom(),
        .isMaster = isMasterClient(),
        .targetIsLocal = targetActor == localActor_,
        .targetInRoom = room_ && room_->GetPlayer(targetActor),
    });
    switch (delivery.refusal) {
    case RpcDelivery::Refusal::NotInRoom:
        spdlog::warn("RPC '{}' on view {} outside a room; not sent", method, view.viewID());
        return;
    case RpcDelivery::Refusal::NoSuchPlayer:
        spdlog::warn("RPC '{}' on view {} for actor {}, who is not in the room; not sent", method,
                     view.viewID(), targetActor);
        return;
    case RpcDelivery::Refusal::None:
        break;
    }
    NetArgs local(std::move(args));
    if (delivery.send) {
        wire::Rpc rpc{target, targetActor, view.viewID(), std::string(method), local.values()};
        // A call that cannot be encoded does not run here either, so this client does not act on
        // something its peers never receive.
        if (!Queue(rpc)) {
            spdlog::error("RPC '{}' ({}) on view {} not sent: name, argument count or a value is past the "
                          "wire limits", method, RpcTargetName(target), view.viewID());
            return;
        }
    }
    // Runs inside the caller, after the message is queued, so calls that the method itself makes
    // are queued behind this one.
    if (delivery.runHere)
        view.Invoke(method, local, localActor_);
}

// ---------------------------------------------------------------------------------------
// Rates and frame hooks

void NetworkClient::SetSendRate(int perSecond) { sendRate_ = std::clamp(perSecond, 1, 1000); }

// Calls back at once only while OnFrameBegin is polling the service that is still current.
// polling_ is tested for null as well, because with no service both pointers are null and would
// compare equal.
void NetworkClient::Notify(std::function<void(NetworkCallbacks&)> fn) {
    // A handler may have swapped services meanwhile (disconnected, gone offline and joined):
    // what the new one answered came from inside that handler's call.
    if (polling_ && polling_ == service_.get())
        callbacks_.Notify(fn);
    else
        NotifyNextFrame(std::move(fn));
}

void NetworkClient::NotifyNextFrame(std::function<void(NetworkCallbacks&)> fn) {
    nextFrame_.push_back(std::move(fn));
}

void NetworkClient::OnFrameBegin() {
    // Moved out first, so that a callback which causes another one adds it to the next frame's
    // list and does not grow the list being walked.
    auto pending = std::move(nextFrame_);
    nextFrame_.clear();
    for (auto& fn : pending)
        callbacks_.Notify(fn);
    // No service is inside a call of its own at this point, so those that have ended can be
    // destroyed.
    retired_.clear();
    // Tested after the pending callbacks, since one of them may have disconnected.
    if (!service_)
        return;
    // The service may end inside its Poll; it stays alive in retired_ until the next frame.
    polling_ = service_.get();
    polling_->Poll();
    // From here on, notifications caused by the game's own calls wait for the next frame again.
    polling_ = nullptr;
}

void NetworkClient::OnFrameEnd() {
    // Offline there is no one to stream to, and nothing waits to be sent.
    if (!service_ || offline_)
        return;
    // Unscaled time keeps the send rate steady when game time is slowed down.
    double now = engine_.time().unscaledTime;
    // Streams are written before the flush, so a packet written in this frame can leave in this
    // frame.
    if (inRoom())
        streams_.Write(now, views_, localActor_, [this](const wire::Stream& packet) { Queue(packet, Channel::Stream); });
    // The first pass flushes at once because lastSend_ starts at -1. The small tolerance absorbs
    // rounding: at rate 50 the interval is 0.02 s, and a frame measured at 0.0199999 s still sends
    // instead of waiting for the next one. Flushes fall on whole frames, so at 60 frames a second
    // a rate of 50 flushes every second frame, 30 times a second.
    if (lastSend_ < 0 || now - lastSend_ >= 1.0 / sendRate_ - 1e-6) {
        lastSend_ = now;
        service_->Flush();
    }
}

void NetworkClient::OnShutdown() {
    // A server hears of the leave now rather than at a timeout; offline no one is told.
    if (!offline_)
        Disconnect();
}

// False also when there is no service. True means only that the service has the message, not that
// it has left. The one scratch_ buffer serves all messages, so its bytes hold only until the next
// Queue clears them.
template <class M>
bool NetworkClient::Queue(const M& message, Channel channel) {
    scratch_.Clear();
    if (!service_ || !Encode(message, scratch_))
        return false;
    service_->Send(channel, scratch_.bytes());
    return true;
}

// ---------------------------------------------------------------------------------------
// What the service says

void NetworkClient::OnServiceMessage(const ServerMessage& message) {
    // Picks the Handle overload by message type; a new alternative in ServerMessage needs an
    // overload or this does not compile.
    std::visit([this](const auto& m) { Handle(m); }, message);
}

void NetworkClient::Handle(const Welcome& m) {
    if (state_ != ClientState::ConnectingToMasterServer)
        return;
    spdlog::info("connected to room server '{}'", m.serverName);
    state_ = ClientState::ConnectedToMasterServer;
    Notify([](NetworkCallbacks& c) { c.OnConnectedToMaster(); });
}

void NetworkClient::Handle(const Refused& m) {
    spdlog::warn("the room server refused {}: {}", MsgTypeName(m.request), m.message);
    // Undoes the step JoinLobby made, so that matchmaking calls pass CanRequest again. No callback
    // reports this; the game can see it in state().
    if (m.request == MsgType::JoinLobby && state_ == ClientState::JoiningLobby)
        state_ = ClientState::ConnectedToMasterServer;
    // A refusal is an answer too, and the registry must hear of it as it does of a grant.
    if (m.request == MsgType::RequestViewIds)
        views_.IdRequestAnswered();
}

void NetworkClient::Handle(const JoinedLobby&) {
    if (state_ != ClientState::JoiningLobby)
        return;
    state_ = ClientState::JoinedLobby;
    Notify([](NetworkCallbacks& c) { c.OnJoinedLobby(); });
}

void NetworkClient::Handle(const JoinFailed& m) {
    if (state_ != ClientState::Joining)
        return;
    state_ = wasInLobby_ ? ClientState::JoinedLobby : ClientState::ConnectedToMasterServer;
    short code = static_cast<short>(m.code);
    spdlog::info("{} failed ({}): {}", MsgTypeName(m.request), code, m.message);
    // The text is copied into the callback, which may run in the next frame, when `m` no longer
    // exists. The other branch serves both JoinRandomRoom and JoinRandomOrCreateRoom.
    if (m.request == MsgType::CreateRoom)
        Notify([code, message = m.message](NetworkCallbacks& c) { c.OnCreateRoomFailed(code, message); });
    else
        Notify([code, message = m.message](NetworkCallbacks& c) { c.OnJoinRandomFailed(code, message); });
}

void NetworkClient::Handle(const JoinedRoom& m) {
    if (state_ != ClientState::Joining)
        return;
    // localPlayer and SetLocalPlayerProperties count on the local actor being listed, so a room
    // without it is left before room_ is filled.
    if (std::none_of(m.players.begin(), m.players.end(),
                     [&](const PlayerInfo& p) { return p.actorNumber == m.localActor; })) {
        spdlog::error("the room server sent a room without this client in it; leaving");
        state_ = ClientState::Leaving;
        Queue(wire::LeaveRoom{});
        return;
    }
    room_.emplace();
    room_->name_ = m.roomName;
    room_->options_ = m.options;
    room_->master_ = m.masterActor;
    localActor_ = m.localActor;
    for (const PlayerInfo& p : m.players)
        room_->players_.push_back({p.actorNumber, p.nickName, p.customProperties, p.actorNumber == m.localActor});
    // LeaveRoom keeps the id blocks of the old room, so they are dropped here before this room's
    // block is added.
    views_.ClearIdBlocks();
    views_.AddIdBlock(m.viewIdStart, m.viewIdCount);
    // Scene views the room already destroyed go here too.
    for (int32_t id : m.destroyedSceneViews)
        if (NetworkView* v = GetView(id); v && v->isSceneView())
            views_.DestroyObject(*v);
    // inRoom() turns true only here, when players, master, ids and scene views are in place, and
    // before the callbacks that depend on it.
    state_ = ClientState::Joined;
    // A list of one player is taken for a new room. That covers JoinRandomOrCreateRoom, which
    // leaves creatingRoom_ false.
    bool created = creatingRoom_ || m.players.size() == 1;
    creatingRoom_ = false;
    spdlog::info("joined room '{}' as actor {} ({}/{} players, master actor {})", m.roomName,
                 m.localActor, m.players.size(), int{m.options.maxPlayers}, m.masterActor);
    if (created)
        Notify([](NetworkCallbacks& c) { c.OnCreatedRoom(); });
    Notify([](NetworkCallbacks& c) { c.OnJoinedRoom(); });
}

void NetworkClient::Handle(const LeftRoom&) {
    if (state_ != ClientState::Leaving)
        return;
    // The client is outside the lobby now, even if it asked for the room from there.
    state_ = ClientState::ConnectedToMasterServer;
    Notify([](NetworkCallbacks& c) { c.OnLeftRoom(); });
}

void NetworkClient::Handle(const PlayerJoined& m) {
    // A repeated message for a listed actor gives neither a second entry nor a second callback.
    if (!inRoom() || room_->GetPlayer(m.player.actorNumber))
        return;
    room_->players_.push_back({m.player.actorNumber, m.player.nickName, m.player.customProperties, false});
    Notify([player = room_->players_.back()](NetworkCallbacks& c) { c.OnPlayerEnteredRoom(player); });
}

void NetworkClient::Handle(const PlayerLeft& m) {
    if (!inRoom())
        return;
    const NetworkPlayer* p = room_->GetPlayer(m.actorNumber);
    // This client's own departure goes through LeaveRoom or EndConnection, not through here.
    if (!p || m.actorNumber == localActor_)
        return;
    // A copy, because the entry is erased below while the callback still needs the player.
    NetworkPlayer player = *p;
    int actor = m.actorNumber;
    // When actor 3 leaves, objects with owner 3 go, while room objects, built with owner 0, stay.
    views_.DestroyInstantiated([actor](const NetworkView& v) { return v.ownerActorNr() == actor; });
    std::erase_if(room_->players_, [&](const NetworkPlayer& q) { return q.actorNumber == actor; });
    streams_.ForgetSender(actor);
    Notify([player](NetworkCallbacks& c) { c.OnPlayerLeftRoom(player); });
}

void NetworkClient::Handle(const MasterChanged& m) {
    // An actor who is not listed is ignored, so this message cannot leave masterClient() null.
    if (!inRoom() || !room_->GetPlayer(m.actorNumber))
        return;
    room_->master_ = m.actorNumber;
    Notify([master = *room_->GetPlayer(m.actorNumber)](NetworkCallbacks& c) { c.OnMasterClientSwitched(master); });
}

void NetworkClient::Handle(const RoomFlagsChanged& m) {
    if (!inRoom())
        return;
    // Overwrites both flags, including values the master client has already set locally.
    room_->options_.isOpen = m.isOpen;
    room_->options_.isVisible = m.isVisible;
}

void NetworkClient::Handle(const PlayerPropsChanged& m) {
    if (!inRoom())
        return;
    NetworkPlayer* p = room_->Find(m.actorNumber);
    if (!p)
        return;
    for (const auto& [key, value] : m.properties)
        p->customProperties.insert_or_assign(key, value);
    // `player` is copied after the merge and holds the full set of properties; `changed` holds
    // only the entries of this message.
    Notify([player = *p, changed = m.properties](NetworkCallbacks& c) { c.OnPlayerPropertiesUpdate(player, changed); });
}

void NetworkClient::Handle(const Instantiated& m) {
    // Messages of a room just left can still arrive; without the test they would build objects
    // that belong to no current room.
    if (inRoom())
        views_.BuildRemote(m);
}

void NetworkClient::Handle(const Destroyed& m) {
    if (!inRoom())
        return;
    // The view may be gone already, for instance along with its owner, and then there is nothing
    // to do.
    if (NetworkView* v = GetView(m.viewId))
        views_.DestroyObject(*v);
}

void NetworkClient::Handle(const RpcCall& m) {
    if (!inRoom())
        return;
    NetworkView* view = GetView(m.viewId);
    if (!view) {
        spdlog::debug("RPC '{}' from actor {} for view {}, which is not here (destroyed?)", m.method,
                      m.sender, m.viewId);
        return;
    }
    view->Invoke(m.method, NetArgs(m.args), m.sender);
}

void NetworkClient::Handle(const StreamRelay& m) {
    if (inRoom())
        streams_.Apply(m, views_);
}

void NetworkClient::Handle(const ViewIds& m) {
    // Reported even outside a room, since the request has been answered either way; only the ids
    // are dropped when the room is gone.
    views_.IdRequestAnswered();
    if (inRoom())
        views_.AddIdBlock(m.start, m.count);
}

} // namespace bf
