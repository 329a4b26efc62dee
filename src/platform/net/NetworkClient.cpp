#include "platform/net/NetworkClient.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/net/NetworkObservable.h"
#include "platform/net/NetworkStream.h"
#include "platform/net/RpcDelivery.h"
#include "platform/net/WireLimits.h"

namespace bf {

using namespace wire;

namespace {
// Newer in 16-bit sequence arithmetic, so the counter may wrap.
bool SequenceNewer(uint16_t a, uint16_t b) { return static_cast<int16_t>(a - b) > 0; }
} // namespace

NetworkClient::NetworkClient(Engine& engine) : engine_(engine) {}

NetworkClient::~NetworkClient() = default;

// ---------------------------------------------------------------------------------------
// Connection

bool NetworkClient::ConnectUsingSettings(const NetworkSettings& settings, std::string gameVersion) {
    if (state_ != ClientState::PeerCreated && state_ != ClientState::Disconnected) {
        spdlog::warn("ConnectUsingSettings while {}; call Disconnect first", stateName());
        return false;
    }
    settings_ = settings;
    gameVersion_ = std::move(gameVersion);
    if (gameVersion_.size() > WireLimits::kMaxVersionLength) {
        spdlog::error("game version '{}' is longer than {} bytes", gameVersion_, WireLimits::kMaxVersionLength);
        return false;
    }
    if (offline_) {
        state_ = ClientState::ConnectedToMasterServer;
        localEvents_.push_back([this] { Notify([](NetworkCallbacks& c) { c.OnConnectedToMaster(); }); });
        return true;
    }
    std::string error;
    host_ = NetHost::Client(1, &error);
    if (host_)
        peer_ = host_->Connect(settings_.host, settings_.port, WireLimits::kProtocolVersion, &error);
    if (!peer_) {
        spdlog::error("cannot connect to the room server at {}: {}", settings_.address(), error);
        host_.reset();
        state_ = ClientState::Disconnected;
        DisconnectCause cause = DisconnectCause::InvalidAddress;
        localEvents_.push_back([this, cause] { Notify([&](NetworkCallbacks& c) { c.OnDisconnected(cause); }); });
        return false;
    }
    spdlog::info("connecting to the room server at {} as '{}', version '{}'", settings_.address(),
                 nickName_, gameVersion_);
    state_ = ClientState::ConnectingToMasterServer;
    connectStarted_ = std::chrono::steady_clock::now();
    transportUp_ = false;
    fallbackTried_ = false;
    return true;
}

void NetworkClient::Disconnect() {
    if (offline_) {
        bool wasConnected = isConnected();
        ResetRoom();
        state_ = ClientState::Disconnected;
        if (wasConnected)
            localEvents_.push_back([this] {
                Notify([](NetworkCallbacks& c) { c.OnDisconnected(DisconnectCause::DisconnectByClientLogic); });
            });
        return;
    }
    if (!peer_)
        return;
    // What is queued goes out first; then the disconnect, which ENet sends at once so the
    // room learns of it now rather than at a timeout.
    FlushOutgoing();
    NetHost::DisconnectNow(peer_, static_cast<uint32_t>(DisconnectCause::DisconnectByClientLogic));
    host_->Flush();
    EndConnection(DisconnectCause::DisconnectByClientLogic);
}

void NetworkClient::EndConnection(DisconnectCause cause) {
    bool notify = state_ != ClientState::Disconnected && state_ != ClientState::PeerCreated;
    ResetRoom();
    outgoing_.clear();
    viewIdBlocks_.clear();
    viewIdsRequested_ = false;
    peer_ = nullptr;
    // A callback may end the connection while the host is still handing out events:
    // keep the host alive until the next Poll.
    retiredHost_ = std::move(host_);
    transportUp_ = false;
    state_ = ClientState::Disconnected;
    if (notify) {
        spdlog::info("disconnected from the room server: {}", DisconnectCauseName(cause));
        localEvents_.push_back([this, cause] { Notify([cause](NetworkCallbacks& c) { c.OnDisconnected(cause); }); });
    }
}

bool NetworkClient::isConnected() const {
    switch (state_) {
    case ClientState::PeerCreated:
    case ClientState::ConnectingToMasterServer:
    case ClientState::Disconnected:
        return false;
    default:
        return true;
    }
}

int NetworkClient::GetPing() const {
    return peer_ && transportUp_ ? static_cast<int>(NetHost::RoundTripMs(peer_)) : 0;
}

void NetworkClient::SetOfflineMode(bool offline) {
    if (offline == offline_)
        return;
    if (peer_ || inRoom()) {
        spdlog::error("SetOfflineMode({}) while {}; disconnect first", offline, stateName());
        return;
    }
    offline_ = offline;
    state_ = offline ? ClientState::ConnectedToMasterServer : ClientState::Disconnected;
    if (offline)
        localEvents_.push_back([this] { Notify([](NetworkCallbacks& c) { c.OnConnectedToMaster(); }); });
}

void NetworkClient::SetNickName(std::string name) {
    if (name.size() > WireLimits::kMaxNameLength)
        name.resize(WireLimits::kMaxNameLength);
    nickName_ = std::move(name);
}

// ---------------------------------------------------------------------------------------
// Matchmaking

bool NetworkClient::CanRequest(const char* what) const {
    if (state_ == ClientState::ConnectedToMasterServer || state_ == ClientState::JoinedLobby)
        return true;
    spdlog::warn("{} while {}: connect first, and leave any room", what, stateName());
    return false;
}

bool NetworkClient::JoinLobby() {
    if (!CanRequest("JoinLobby"))
        return false;
    if (offline_) {
        state_ = ClientState::JoinedLobby;
        localEvents_.push_back([this] { Notify([](NetworkCallbacks& c) { c.OnJoinedLobby(); }); });
        return true;
    }
    state_ = ClientState::JoiningLobby;
    return Queue(wire::JoinLobby{});
}

bool NetworkClient::JoinRandomRoom(const NetProperties& expected, int expectedMaxPlayers,
                                   MatchmakingMode mode) {
    return RequestRoom("JoinRandomRoom", wire::JoinRandom{expected, 0, mode, false, {}}, expectedMaxPlayers);
}

bool NetworkClient::JoinRandomOrCreateRoom(const NetProperties& expected, int expectedMaxPlayers,
                                           const RoomOptions& options, MatchmakingMode mode) {
    return RequestRoom("JoinRandomOrCreateRoom", wire::JoinRandom{expected, 0, mode, true, options},
                       expectedMaxPlayers);
}

bool NetworkClient::CreateRoom(std::string_view name, const RoomOptions& options) {
    return RequestRoom("CreateRoom", wire::CreateRoom{std::string(name), options}, 0);
}

template <class Request>
bool NetworkClient::RequestRoom(const char* what, Request request, int expectedMaxPlayers) {
    if (expectedMaxPlayers < 0 || expectedMaxPlayers > 255) {
        spdlog::error("{}: an expected maximum of {} players does not fit a byte", what, expectedMaxPlayers);
        return false;
    }
    if (!CanRequest(what))
        return false;
    if (offline_) {
        EnterLocalRoom();
        return true;
    }
    if constexpr (std::is_same_v<Request, wire::JoinRandom>)
        request.expectedMaxPlayers = static_cast<uint8_t>(expectedMaxPlayers);
    if (!Queue(request)) {
        spdlog::error("{}: a name or property is past the wire limits; nothing sent", what);
        return false;
    }
    wasInLobby_ = state_ == ClientState::JoinedLobby;
    creatingRoom_ = std::is_same_v<Request, wire::CreateRoom>;
    state_ = ClientState::Joining;
    return true;
}

void NetworkClient::EnterLocalRoom() {
    room_.emplace();
    room_->name_ = "offline room";
    room_->options_.maxPlayers = 1;
    localActor_ = 1;
    room_->players_.push_back({1, nickName_, {}, true});
    room_->master_ = 1;
    state_ = ClientState::Joined;
    offlineNextViewId_ = WireLimits::kFirstDynamicViewId;
    localEvents_.push_back([this] {
        Notify([](NetworkCallbacks& c) { c.OnCreatedRoom(); });
        Notify([](NetworkCallbacks& c) { c.OnJoinedRoom(); });
    });
}

bool NetworkClient::LeaveRoom() {
    if (!inRoom()) {
        spdlog::warn("LeaveRoom while {}: not in a room", stateName());
        return false;
    }
    ResetRoom();
    if (offline_) {
        state_ = ClientState::ConnectedToMasterServer;
        localEvents_.push_back([this] { Notify([](NetworkCallbacks& c) { c.OnLeftRoom(); }); });
        return true;
    }
    state_ = ClientState::Leaving;
    return Queue(wire::LeaveRoom{});
}

void NetworkClient::ResetRoom() {
    if (room_)
        DestroyInstantiated([](const NetworkView&) { return true; });
    room_.reset();
    localActor_ = 0;
    lastSequence_.clear();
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

bool NetworkClient::SetMasterClient(const NetworkPlayer& player) {
    if (!isMasterClient()) {
        spdlog::warn("SetMasterClient: only the master client hands the role over");
        return false;
    }
    if (!room_->GetPlayer(player.actorNumber)) {
        spdlog::warn("SetMasterClient: actor {} is not in the room", player.actorNumber);
        return false;
    }
    if (offline_)
        return true; // the only player is master already
    return Queue(SetMaster{player.actorNumber});
}

bool NetworkClient::SetRoomOpen(bool isOpen) {
    if (!isMasterClient()) {
        spdlog::debug("SetRoomOpen({}) ignored: only the master client changes room flags", isOpen);
        return false;
    }
    room_->options_.isOpen = isOpen;
    return offline_ || Queue(SetRoomFlags{isOpen, room_->options_.isVisible});
}

bool NetworkClient::SetRoomVisible(bool isVisible) {
    if (!isMasterClient()) {
        spdlog::debug("SetRoomVisible({}) ignored: only the master client changes room flags", isVisible);
        return false;
    }
    room_->options_.isVisible = isVisible;
    return offline_ || Queue(SetRoomFlags{room_->options_.isOpen, isVisible});
}

bool NetworkClient::SetLocalPlayerProperties(const NetProperties& properties) {
    if (!inRoom()) {
        spdlog::warn("SetLocalPlayerProperties outside a room");
        return false;
    }
    NetworkPlayer* me = room_->Find(localActor_);
    for (const auto& [key, value] : properties)
        me->customProperties.insert_or_assign(key, value);
    return offline_ || Queue(SetPlayerProps{properties});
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
    if (!offline_ && freeViewIds() < WireLimits::kMaxViewsPerObject) {
        spdlog::error("Instantiate('{}'): out of view ids until the server grants more", templateName);
        return nullptr;
    }
    std::vector<int32_t> ids;
    int owner = roomObject ? 0 : localActor_;
    std::vector<NetValue> sent = offline_ ? std::vector<NetValue>{} : data;
    GameObject* go = Build(templateName, position, rotation, ids, owner, localActor_, std::move(data));
    if (go && !offline_ &&
        !Queue(wire::Instantiate{std::string(templateName), ids, roomObject, position, rotation, std::move(sent)})) {
        spdlog::error("Instantiate('{}'): a value of its data is past the wire limits; not created", templateName);
        engine_.DestroyImmediate(go);
        return nullptr;
    }
    return go;
}

GameObject* NetworkClient::Build(std::string_view templateName, Vector3 position, Quaternion rotation,
                                 std::vector<int32_t>& viewIds, int owner, int creator,
                                 std::vector<NetValue> data) {
    bool fresh = viewIds.empty();
    GameObject* go = nullptr;
    size_t found = 0;
    engine_.Construct([&] {
        go = engine_.Instantiate(templateName, position, rotation);
        if (!go)
            return;
        auto views = go->GetComponentsInChildren<NetworkView>(true);
        found = views.size();
        if (found == 0 || found > WireLimits::kMaxViewsPerObject || (!fresh && found != viewIds.size()))
            return;
        for (size_t i = 0; i < views.size(); ++i) {
            if (fresh)
                viewIds.push_back(TakeViewId());
            // Before Awake, so the views register under their ids and the components see
            // their owner from their first callback on.
            views[i]->viewId_ = viewIds[i];
            views[i]->owner_ = owner;
            views[i]->creator_ = creator;
            views[i]->root_ = go;
            views[i]->data_ = NetArgs(data);
        }
    });
    if (!go)
        return nullptr;
    if (found == 0 || found > WireLimits::kMaxViewsPerObject || found != viewIds.size()) {
        if (fresh)
            spdlog::error("Instantiate('{}'): the template needs 1 to {} NetworkViews, it has {}",
                          templateName, WireLimits::kMaxViewsPerObject, found);
        else
            spdlog::error("'{}' from actor {} has {} view ids but the local template {} NetworkViews; "
                          "is this peer's content of another version?",
                          templateName, creator, viewIds.size(), found);
        engine_.DestroyImmediate(go);
        return nullptr;
    }
    return go;
}

int32_t NetworkClient::TakeViewId() {
    if (offline_)
        return offlineNextViewId_++;
    auto& [start, count] = viewIdBlocks_.front();
    int32_t id = start++;
    if (--count == 0)
        viewIdBlocks_.erase(viewIdBlocks_.begin());
    if (freeViewIds() < WireLimits::kViewIdBlock / 2 && !viewIdsRequested_) {
        viewIdsRequested_ = true;
        Queue(RequestViewIds{});
    }
    return id;
}

size_t NetworkClient::freeViewIds() const {
    size_t n = 0;
    for (auto& [start, count] : viewIdBlocks_)
        n += count;
    return n;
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
    if (!view->isMine()) {
        spdlog::error("network Destroy('{}'): view {} is controlled by actor {}, not by this client",
                      object->name(), view->viewID(), view->controllerActorNr());
        return false;
    }
    if (!offline_ && inRoom())
        Queue(wire::Destroy{view->viewID()});
    DestroyViewObject(*view);
    return true;
}

void NetworkClient::DestroyViewObject(NetworkView& view) {
    GameObject* target = view.root_ ? view.root_.Get() : &view.gameObject();
    // Forget the views at once: a call for them in this frame finds nothing, as on a
    // peer where the object is already gone.
    for (NetworkView* v : target->GetComponentsInChildren<NetworkView>(true))
        UnregisterView(*v);
    engine_.Destroy(target);
}

void NetworkClient::DestroyInstantiated(const std::function<bool(const NetworkView&)>& which) {
    std::vector<Ref<NetworkView>> doomed;
    for (auto& [id, view] : views_)
        if (!view->isSceneView() && which(*view))
            doomed.emplace_back(view);
    for (auto& v : doomed)
        if (v && v->registered_)
            DestroyViewObject(*v);
}

NetworkView* NetworkClient::GetView(int viewId) const {
    auto it = views_.find(viewId);
    return it == views_.end() ? nullptr : it->second;
}

bool NetworkClient::RegisterView(NetworkView& view) {
    auto [it, inserted] = views_.emplace(view.viewID(), &view);
    if (!inserted && it->second != &view) {
        spdlog::error("view id {} on '{}' is already used by '{}'; the new view is not networked",
                      view.viewID(), view.gameObject().name(), it->second->gameObject().name());
        return false;
    }
    return true;
}

void NetworkClient::UnregisterView(NetworkView& view) {
    auto it = views_.find(view.viewID());
    if (it != views_.end() && it->second == &view)
        views_.erase(it);
    view.registered_ = false;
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
        if (!Queue(rpc)) {
            spdlog::error("RPC '{}' ({}) on view {} not sent: name, argument count or a value is past the "
                          "wire limits", method, RpcTargetName(target), view.viewID());
            return;
        }
    }
    if (delivery.runHere)
        view.Invoke(method, local, localActor_);
}

// ---------------------------------------------------------------------------------------
// Rates

void NetworkClient::SetSendRate(int perSecond) { sendRate_ = std::clamp(perSecond, 1, 1000); }
void NetworkClient::SetSerializationRate(int perSecond) { serializationRate_ = std::clamp(perSecond, 1, 1000); }

// ---------------------------------------------------------------------------------------
// Callbacks

void NetworkClient::AddCallbackTarget(NetworkCallbacks* target) {
    if (!target)
        return;
    for (auto& c : callbacks_)
        if (c.target == target)
            return;
    auto* object = dynamic_cast<Object*>(target);
    callbacks_.push_back({target, Ref<Object>(object), object != nullptr});
}

void NetworkClient::RemoveCallbackTarget(NetworkCallbacks* target) {
    for (auto& c : callbacks_)
        if (c.target == target)
            c.target = nullptr; // erased after the current notification, if one runs
}

template <class Fn>
void NetworkClient::Notify(Fn&& fn) {
    // Handlers may add or remove targets, even destroy themselves: iterate a snapshot and
    // skip any that went away meanwhile.
    std::vector<CallbackTarget> snapshot = callbacks_;
    for (auto& c : snapshot) {
        bool stillThere = std::any_of(callbacks_.begin(), callbacks_.end(),
                                      [&](const CallbackTarget& t) { return t.target == c.target; });
        if (c.target && stillThere && (!c.isObject || c.alive))
            fn(*c.target);
    }
    std::erase_if(callbacks_, [](const CallbackTarget& c) { return !c.target || (c.isObject && !c.alive); });
}

// ---------------------------------------------------------------------------------------
// Frame hooks

void NetworkClient::OnFrameBegin() {
    auto events = std::move(localEvents_);
    localEvents_.clear();
    for (auto& e : events)
        e();
    Poll();
}

void NetworkClient::Poll() {
    retiredHost_.reset();
    if (!host_)
        return;
    host_->Service([this](const NetEvent& e) { OnNetEvent(e); });
    if (state_ == ClientState::ConnectingToMasterServer && !transportUp_) {
        float limit = settings_.isLoopback() ? settings_.loopbackTimeoutSeconds : settings_.connectTimeoutSeconds;
        auto waited = std::chrono::duration<float>(std::chrono::steady_clock::now() - connectStarted_);
        if (waited.count() > limit)
            OnConnectFailed(DisconnectCause::ExceptionOnConnect);
    }
}

void NetworkClient::OnConnectFailed(DisconnectCause cause) {
    if (fallback_ && !fallbackTried_ && settings_.hostWhenAbsent && settings_.isLoopback()) {
        fallbackTried_ = true;
        spdlog::info("no room server answered at {}; hosting one in this process", settings_.address());
        if (fallback_(settings_)) {
            NetHost::Reset(peer_);
            std::string error;
            peer_ = host_->Connect(settings_.host, settings_.port, WireLimits::kProtocolVersion, &error);
            connectStarted_ = std::chrono::steady_clock::now();
            if (peer_)
                return;
            spdlog::error("cannot reconnect to the embedded server: {}", error);
        }
    }
    spdlog::warn("no room server answered at {}", settings_.address());
    if (peer_)
        NetHost::Reset(peer_);
    peer_ = nullptr;
    EndConnection(cause);
}

void NetworkClient::OnNetEvent(const NetEvent& e) {
    if (e.peer != peer_)
        return;
    switch (e.type) {
    case NetEvent::Type::Connect:
        transportUp_ = true;
        Queue(Hello{WireLimits::kProtocolVersion, gameVersion_, nickName_});
        FlushOutgoing();
        break;
    case NetEvent::Type::Disconnect: {
        if (!transportUp_) {
            OnConnectFailed(DisconnectCause::ExceptionOnConnect);
            return;
        }
        auto cause = e.code == 0 ? DisconnectCause::ServerTimeout
                                           : static_cast<DisconnectCause>(e.code);
        if (e.code > static_cast<uint32_t>(DisconnectCause::InvalidAddress))
            cause = DisconnectCause::DisconnectByServerLogic;
        peer_ = nullptr;
        EndConnection(cause);
        break;
    }
    case NetEvent::Type::Receive: {
        int bad = ForEachServerMessage(e.data, [this](ServerMessage& m) {
            // A handler before this one may have ended the connection.
            if (host_)
                std::visit([this](const auto& message) { Handle(message); }, m);
        });
        if (bad > 0)
            spdlog::warn("dropped {} malformed message(s) from the room server ({} bytes)", bad, e.data.size());
        break;
    }
    }
}

void NetworkClient::OnFrameEnd() {
    if (!peer_ || !transportUp_)
        return;
    double now = engine_.time().unscaledTime;
    if (inRoom() && (lastSerialize_ < 0 || now - lastSerialize_ >= 1.0 / serializationRate_ - 1e-6)) {
        lastSerialize_ = now;
        WriteStreams();
    }
    if (lastSend_ < 0 || now - lastSend_ >= 1.0 / sendRate_ - 1e-6) {
        lastSend_ = now;
        FlushOutgoing();
    }
}

void NetworkClient::OnShutdown() {
    if (peer_)
        Disconnect();
}

template <class M>
bool NetworkClient::Queue(const M& message, Channel channel) {
    scratch_.Clear();
    if (!Encode(message, scratch_))
        return false;
    outgoing_.push_back({channel, scratch_.bytes()});
    return true;
}

void NetworkClient::FlushOutgoing() {
    if (!peer_ || !transportUp_)
        return;
    for (Outgoing& o : outgoing_)
        NetHost::Send(peer_, o.channel, o.bytes);
    outgoing_.clear();
    host_->Flush();
}

void NetworkClient::WriteStreams() {
    wire::Stream packet;
    size_t bytes = 0;
    auto send = [&] {
        if (packet.entries.empty())
            return;
        packet.sequence = ++streamSequence_;
        Queue(packet, Channel::Stream);
        packet.entries.clear();
        bytes = 0;
    };
    ByteWriter state;
    // Stream callbacks run game code, which may destroy views: walk weak copies.
    std::vector<std::pair<int, Ref<NetworkView>>> streaming;
    for (auto& [id, view] : views_)
        if (view->hasObserved() && view->isActiveAndEnabled() && view->isMine())
            streaming.emplace_back(id, view);
    for (auto& [id, view] : streaming) {
        state.Clear();
        NetworkStream stream(state);
        if (!view)
            continue;
        view->Serialize(stream, localActor_);
        if (!view || state.size() == 0)
            continue;
        if (state.size() > WireLimits::kMaxStreamBytes) {
            spdlog::error("view {} on '{}' streams {} bytes, more than {}; not sent", id,
                          view->gameObject().name(), state.size(), WireLimits::kMaxStreamBytes);
            continue;
        }
        // Keep each packet within bounds the server accepts.
        if (packet.entries.size() == WireLimits::kMaxStreamEntries ||
            bytes + state.size() + 16 > WireLimits::kMaxPacketBytes / 2)
            send();
        packet.entries.push_back({id, state.bytes()});
        bytes += state.size() + 8;
    }
    send();
}

// ---------------------------------------------------------------------------------------
// Server messages

void NetworkClient::Handle(const Welcome& m) {
    if (state_ != ClientState::ConnectingToMasterServer)
        return;
    spdlog::info("connected to room server '{}' at {}", m.serverName, settings_.address());
    state_ = ClientState::ConnectedToMasterServer;
    Notify([](NetworkCallbacks& c) { c.OnConnectedToMaster(); });
}

void NetworkClient::Handle(const Refused& m) {
    spdlog::warn("the room server refused {}: {}", MsgTypeName(m.request), m.message);
    if (m.request == MsgType::JoinLobby && state_ == ClientState::JoiningLobby)
        state_ = ClientState::ConnectedToMasterServer;
    if (m.request == MsgType::RequestViewIds)
        viewIdsRequested_ = false;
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
    if (m.request == MsgType::CreateRoom)
        Notify([&](NetworkCallbacks& c) { c.OnCreateRoomFailed(code, m.message); });
    else
        Notify([&](NetworkCallbacks& c) { c.OnJoinRandomFailed(code, m.message); });
}

void NetworkClient::Handle(const JoinedRoom& m) {
    if (state_ != ClientState::Joining)
        return;
    if (std::none_of(m.players.begin(), m.players.end(),
                     [&](const PlayerInfo& p) { return p.actorNumber == m.localActor; })) {
        spdlog::error("the room server sent a room without this client in it; leaving");
        Queue(wire::LeaveRoom{});
        state_ = ClientState::Leaving;
        return;
    }
    room_.emplace();
    room_->name_ = m.roomName;
    room_->options_ = m.options;
    room_->master_ = m.masterActor;
    localActor_ = m.localActor;
    for (const PlayerInfo& p : m.players)
        room_->players_.push_back({p.actorNumber, p.nickName, p.customProperties, p.actorNumber == m.localActor});
    viewIdBlocks_.clear();
    AddViewIdBlock(m.viewIdStart, m.viewIdCount);
    viewIdsRequested_ = false;
    // Scene views the room already destroyed go here too.
    for (int32_t id : m.destroyedSceneViews)
        if (NetworkView* v = GetView(id); v && v->isSceneView())
            DestroyViewObject(*v);
    state_ = ClientState::Joined;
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
    state_ = ClientState::ConnectedToMasterServer;
    Notify([](NetworkCallbacks& c) { c.OnLeftRoom(); });
}

void NetworkClient::Handle(const PlayerJoined& m) {
    if (!inRoom() || room_->GetPlayer(m.player.actorNumber))
        return;
    room_->players_.push_back({m.player.actorNumber, m.player.nickName, m.player.customProperties, false});
    NetworkPlayer player = room_->players_.back();
    Notify([&](NetworkCallbacks& c) { c.OnPlayerEnteredRoom(player); });
}

void NetworkClient::Handle(const PlayerLeft& m) {
    if (!inRoom())
        return;
    const NetworkPlayer* p = room_->GetPlayer(m.actorNumber);
    if (!p || m.actorNumber == localActor_)
        return;
    NetworkPlayer player = *p;
    int actor = m.actorNumber;
    DestroyInstantiated([actor](const NetworkView& v) { return v.ownerActorNr() == actor; });
    std::erase_if(room_->players_, [&](const NetworkPlayer& q) { return q.actorNumber == actor; });
    lastSequence_.erase(actor);
    Notify([&](NetworkCallbacks& c) { c.OnPlayerLeftRoom(player); });
}

void NetworkClient::Handle(const MasterChanged& m) {
    if (!inRoom() || !room_->GetPlayer(m.actorNumber))
        return;
    room_->master_ = m.actorNumber;
    NetworkPlayer master = *room_->GetPlayer(m.actorNumber);
    Notify([&](NetworkCallbacks& c) { c.OnMasterClientSwitched(master); });
}

void NetworkClient::Handle(const RoomFlagsChanged& m) {
    if (!inRoom())
        return;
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
    NetworkPlayer copy = *p;
    Notify([&](NetworkCallbacks& c) { c.OnPlayerPropertiesUpdate(copy, m.properties); });
}

void NetworkClient::Handle(const Instantiated& m) {
    if (!inRoom())
        return;
    if (m.viewIds.empty()) {
        spdlog::warn("'{}' from actor {} came without view ids; ignored", m.templateName, m.creator);
        return;
    }
    for (int32_t id : m.viewIds)
        if (GetView(id)) {
            spdlog::error("'{}' from actor {} reuses view id {}; ignored", m.templateName, m.creator, id);
            return;
        }
    if (!engine_.HasTemplate(m.templateName)) {
        spdlog::error("cannot create '{}' sent by actor {}: no such template here", m.templateName, m.creator);
        return;
    }
    std::vector<int32_t> ids = m.viewIds;
    Build(m.templateName, m.position, m.rotation, ids, m.owner, m.creator, m.data);
}

void NetworkClient::Handle(const Destroyed& m) {
    if (!inRoom())
        return;
    if (NetworkView* v = GetView(m.viewId))
        DestroyViewObject(*v);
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
    if (!inRoom())
        return;
    auto [it, first] = lastSequence_.try_emplace(m.sender, m.sequence);
    if (!first) {
        if (!SequenceNewer(m.sequence, it->second))
            return; // older than what we already applied
        it->second = m.sequence;
    }
    for (const StreamEntry& e : m.entries) {
        NetworkView* view = GetView(e.viewId);
        // The controller may have changed since the packet left (a master switch).
        if (!view || view->isMine() || view->controllerActorNr() != m.sender)
            continue;
        NetworkStream stream(std::span<const uint8_t>(e.state));
        if (!view->Serialize(stream, m.sender))
            spdlog::debug("stream of view {} from actor {} did not match what its components read",
                          e.viewId, m.sender);
    }
}

void NetworkClient::Handle(const ViewIds& m) {
    viewIdsRequested_ = false;
    if (inRoom())
        AddViewIdBlock(m.start, m.count);
}

void NetworkClient::AddViewIdBlock(int32_t start, uint32_t count) {
    if (count == 0)
        return;
    // Ids below the dynamic range name scene views, and a block must end below the
    // largest id: either would make this client's objects collide with others'.
    if (start < WireLimits::kFirstDynamicViewId || int64_t{start} + count > INT32_MAX) {
        spdlog::error("the room server granted view ids {} to {}, outside the range it hands out; ignored",
                      start, int64_t{start} + count - 1);
        return;
    }
    viewIdBlocks_.emplace_back(start, count);
}

} // namespace bf
