/*
 * Runs the rooms of one worker over a NetHost: Poll services the network, and each event opens or
 * ends a session or hands a packet to OnReceive, which limits, decodes and dispatches it. Handlers
 * change room state and queue their answers in per-session outboxes, which go out once sendQueue_
 * finds them due. Every way into a room starts with a seat from the lobby, possibly on another
 * worker. Encoded messages share scratch_, so its content lasts only until the next Send or
 * Broadcast, and a Reject is one too. Until Start succeeds, Poll and Stop do nothing.
 */
#include "server/RoomServer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/net/DatagramBatch.h"
#include "platform/net/WireLimits.h"
#include "server/LogText.h"

namespace bf {

using namespace wire;

// Without a lobby from outside the server makes its own for a single worker and owns it; otherwise
// lobby_ only borrows the pointer, which has to outlive the server. The initializers read config_
// because the parameter has been moved from. Intervals are configured in milliseconds and kept in
// seconds, hence the 1e-3.
RoomServer::RoomServer(ServerConfig config, Lobby* lobby, int worker)
    : config_(std::move(config)),
      ownLobby_(lobby ? nullptr : std::make_unique<Lobby>(1, config_.maxRooms, config_.maxSeatsOnTheWayPerAddress)),
      lobby_(lobby ? lobby : ownLobby_.get()), worker_(worker), sendQueue_(config_.sendIntervalMs * 1e-3),
      sendDelay_(config_.sendIntervalMs * 1e-3, config_.maxSendIntervalMs * 1e-3),
      serverFanout_(config_.serverDeliveriesPerSecond, config_.serverDeliveriesPerSecond) {}

// An earlier call to Stop does no harm: it leaves host_ null, and Stop then returns at once.
RoomServer::~RoomServer() { Stop(); }

// On failure *error holds the reason and host_ stays null, so port() gives 0 and Poll returns at
// once.
bool RoomServer::Start(std::string* error) {
    if (config_.name.size() > kMaxNameLength) {
        *error = fmt::format("the server name is {} characters; at most {} fit in a greeting and in the "
                             "room names made of it", config_.name.size(), kMaxNameLength);
        return false;
    }
    // A few spare slots so that a client past the maximum is told so rather than ignored.
    size_t slots = static_cast<size_t>(config_.maxClients) + 16;
    // One counter per peer slot, each reporting to queuedTotal_. Sessions keep pointers into this
    // vector (see OnConnect), so it must not change size while a session lives.
    queuedTotal_ = 0;
    queued_.assign(slots, QueuedBytes{0, &queuedTotal_});
    host_ = NetHost::Listen(config_.bindAddress, config_.port, slots, error);
    if (!host_)
        return false;
    // Other workers read this port from the lobby when they send a client here, so it has to be
    // the port of the live host and can only be set after Listen.
    lobby_->SetPort(worker_, host_->port());
    if (config_.batchDatagrams && !host_->BatchDatagrams())
        spdlog::warn("datagrams go one per system call: ENet's socket calls cannot be reached in this build");
    spdlog::info("socket buffers: {} KiB to receive, {} KiB to send (the kernel caps them at "
                 "net.core.rmem_max and wmem_max)", host_->receiveBufferBytes() / 1024, host_->sendBufferBytes() / 1024);
    spdlog::info("room server '{}' listening on {}:{} (max {} rooms, {} clients)", LogText(config_.name),
                 config_.bindAddress, host_->port(), config_.maxRooms, config_.maxClients);
    return true;
}

// Ends everything without telling members that others left: what is queued is flushed, each peer
// is disconnected and every room is closed in the lobby. A second call finds host_ null and
// returns.
void RoomServer::Stop() {
    if (!host_)
        return;
    for (auto& [peer, session] : sessions_) {
        FlushOutboxes(*session);
        // The outbox is about to be destroyed with its session, so the queue must not keep it for
        // a later FlushDue.
        sendQueue_.Forget(session->outbox);
        NetHost::Disconnect(peer, static_cast<uint32_t>(DisconnectCause::DisconnectByServerLogic));
    }
    host_->Flush();
    for (auto& room : rooms_) {
        spdlog::info("room '{}' ended: server stopping with {} players in it", LogText(room->name()),
                     room->members().size());
        lobby_->Closed(room->name());
    }
    // Rooms go before sessions because they hold plain pointers to their members.
    rooms_.clear();
    sessions_.clear();
    perAddress_.clear();
    ungreeted_ = 0;
    host_.reset();
    spdlog::info("room server '{}' stopped", LogText(config_.name));
}

uint16_t RoomServer::port() const { return host_ ? host_->port() : 0; }

// A linear search over this worker's rooms only; a room on another worker gives null. The pointer
// is good until the room closes, which happens when its last member leaves, or until Stop.
const ServerRoom* RoomServer::FindRoom(const std::string& name) const {
    for (auto& room : rooms_)
        if (room->name() == name)
            return room.get();
    return nullptr;
}

// Seconds on a clock that never goes back, whatever happens to the system time. The starting point
// is arbitrary, so only differences between two values mean anything.
double RoomServer::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// One round of the server's loop: wait for network events and handle them, send what is due, copy
// the counters, and about four times a second run the checks that depend on time. The handlers run
// inside Service, on the calling thread.
void RoomServer::Poll(uint32_t timeoutMs) {
    if (!host_)
        return;
    double started = Now();
    // After a long gap between polls, silence says nothing about the clients, so the time that
    // counts against them starts anew. The gap runs from start to start and includes the wait in
    // Service, so a timeoutMs as long as kStallSeconds could look like a stall by itself.
    if (started - lastPoll_ >= kStallSeconds)
        listeningSince_ = started;
    lastPoll_ = started;
    // Wait no longer than the first outbox may.
    double due = sendQueue_.UntilNextDue(started);
    // A negative value means no outbox is waiting. Rounding up avoids waking just before the time
    // and finding nothing due: 0.0042 s becomes 5 ms, not 4.
    if (due >= 0)
        timeoutMs = std::min(timeoutMs, static_cast<uint32_t>(std::ceil(due * 1000)));
    host_->Service(
        [this](const NetEvent& e) {
            switch (e.type) {
            case NetEvent::Type::Connect: OnConnect(e.peer); break;
            case NetEvent::Type::Disconnect: OnDisconnect(e.peer); break;
            case NetEvent::Type::Receive:
                // The user data is null for a peer that was kicked or refused. Its remaining
                // packets are ignored here although its disconnect may still be under way.
                if (auto* s = static_cast<ServerSession*>(NetHost::UserData(e.peer)))
                    OnReceive(*s, e.channel, e.data);
                break;
            }
        },
        timeoutMs);
    double now = Now();
    // The time is read again because Service may have waited. The flush hands the datagrams to the
    // socket now instead of at the next Service.
    if (sendQueue_.FlushDue(now))
        host_->Flush();
    metrics_.datagramsIn = host_->datagramsReceived();
    metrics_.datagramsOut = host_->datagramsSent();
    if (const DatagramBatch* batch = host_->batch()) {
        metrics_.sendCalls = batch->stats().sendCalls;
        metrics_.receiveCalls = batch->stats().receiveCalls;
        metrics_.sendFailures = batch->stats().sendFailures;
    } else {
        // Without batching each datagram is a system call of its own, so the datagram counts serve
        // as call counts.
        metrics_.sendCalls = metrics_.datagramsOut;
        metrics_.receiveCalls = metrics_.datagramsIn;
    }
    // These checks walk sessions, seats and waiting clients, so they run every quarter second
    // instead of at each poll. A timeout can therefore be noticed up to that much late, or later
    // if polls are rarer.
    if (now - lastSilentCheck_ >= 0.25) {
        lastSilentCheck_ = now;
        DropSilentClients(now);
        lobby_->Expire(now);
        ExpireWaiting(now);
    }
}

// Lets the time spent waiting in the socket calls, as the batch measures it, set how long outboxes
// may collect. Without a batch there is no such measurement and the delay stays at the configured
// interval.
void RoomServer::AdaptSendDelay() {
    const DatagramBatch* batch = host_ ? host_->batch() : nullptr;
    if (batch && sendDelay_.Update(Now(), batch->stats().waitSeconds))
        sendQueue_.SetDelay(sendDelay_.seconds());
}

// Finds clients that never said Hello in time and clients no longer heard from, and drops both.
// They are collected first because DropNow erases from sessions_, which would break the loop over
// it.
void RoomServer::DropSilentClients(double now) {
    std::vector<NetPeer*> silent;
    // Time only counts while the server was listening.
    double listened = now - listeningSince_;
    // Both ages are capped by the time the server has listened. A client silent for 30 s, when
    // polling resumed 2 s ago after a stall, counts as silent for 2 s and gets the chance to be
    // heard.
    for (auto& [peer, session] : sessions_) {
        bool late = !session->welcomed &&
                    std::min(now - session->connectedAt, listened) >= config_.helloTimeoutMs * 1e-3;
        // The server pings a quiet client four times within the timeout (PingWithin), so
        // one not heard from for all of it is gone. ENet's own timeout, left at its
        // defaults, is only a backstop: it would also drop everyone after a stall.
        bool gone = std::min(NetHost::SilentMs(peer) * 1e-3, listened) >= config_.peerTimeoutMs * 1e-3;
        if (late || gone)
            silent.push_back(peer);
        if (late)
            ++metrics_.helloTimeouts;
    }
    for (NetPeer* peer : silent) {
        spdlog::debug("client at {} said nothing in time; disconnected", NetHost::AddressOf(peer));
        DropNow(peer);
    }
}

// Makes room among the connections without a Hello by dropping the one that connected first. If
// all have greeted, nothing happens. The log line comes before DropNow, which destroys the session
// it reads from.
void RoomServer::DropOldestUngreeted() {
    ServerSession* oldest = nullptr;
    for (auto& [peer, session] : sessions_)
        if (!session->welcomed && (!oldest || session->connectedAt < oldest->connectedAt))
            oldest = session.get();
    if (!oldest)
        return;
    ++metrics_.refusedConnections;
    spdlog::debug("client #{} at {} has not said Hello and makes way for a newcomer", oldest->id, oldest->address);
    DropNow(oldest->peer);
}

// Ends a connection without waiting for the peer. All bookkeeping is done here by ForgetSession,
// so it does not depend on a later Disconnect event. The session is destroyed on return.
void RoomServer::DropNow(NetPeer* peer) {
    // At once: the slot is free for the next connection, not held while ENet waits for
    // a silent peer to acknowledge its disconnect.
    ForgetSession(peer);
    NetHost::DropNow(peer, static_cast<uint32_t>(DisconnectCause::DisconnectByServerLogic));
}

// ---------------------------------------------------------------------------------------
// Connections

void RoomServer::OnConnect(NetPeer* peer) {
    const char* full = nullptr;
    int& fromAddress = perAddress_[NetHost::HostOf(peer)];
    if (sessions_.size() >= static_cast<size_t>(config_.maxClients))
        full = "the server holds its maximum of clients";
    else if (fromAddress >= config_.maxClientsPerAddress)
        full = "its address holds its maximum of clients";
    // A refused peer gets no session and no user data. It sits in one of the spare slots until its
    // disconnect is through, and ForgetSession then finds nothing to undo.
    if (full) {
        ++metrics_.refusedConnections;
        // The lookup above created an entry for an address with no clients. It is removed again,
        // or refused addresses would pile up in the map.
        if (fromAddress == 0)
            perAddress_.erase(NetHost::HostOf(peer));
        int held = 0;
        if (refusalLog_.Allow(NetHost::HostOf(peer), Now(), &held))
            spdlog::warn("client {} refused: {}", NetHost::AddressOf(peer), full);
        else
            ++metrics_.logLinesHeld;
        NetHost::Disconnect(peer, static_cast<uint32_t>(DisconnectCause::MaxCcuReached));
        return;
    }
    // Connections that have not said Hello take at most their own share of the slots: the
    // oldest makes way for a newcomer, who (a player) greets within a round trip.
    if (ungreeted_ >= config_.maxUngreeted)
        DropOldestUngreeted();
    ++fromAddress;
    ++ungreeted_;
    RateLimiter limiter(config_.messagesPerSecond, config_.messageBurst, config_.bytesPerSecond,
                        config_.byteBurst, config_.floodDropLimit);
    // Makes the server's pings frequent enough for DropSilentClients to tell a quiet client from a
    // lost one by the same timeout.
    NetHost::PingWithin(peer, config_.peerTimeoutMs);
    auto session = std::make_unique<ServerSession>(peer, nextSessionId_++, limiter, &queued_.at(NetHost::SlotOf(peer)));
    session->address = NetHost::AddressOf(peer);
    session->connectedAt = Now();
    // Poll finds the session of a packet through this pointer. It stays valid when the unique_ptr
    // moves into the map, and ForgetSession or Kick clears it.
    NetHost::SetUserData(peer, session.get());
    spdlog::debug("client #{} connected from {}", session->id, session->address);
    sessions_.emplace(peer, std::move(session));
    ++metrics_.connections;
}

void RoomServer::OnDisconnect(NetPeer* peer) { ForgetSession(peer); }

// Undoes all that OnConnect and later requests set up for the peer. The room, the waiting list and
// the send queue refer to the session, so each lets go of it before the erase at the end. An
// unknown peer is ignored, which covers refused connections.
void RoomServer::ForgetSession(NetPeer* peer) {
    auto it = sessions_.find(peer);
    if (it == sessions_.end())
        return;
    ServerSession& s = *it->second;
    spdlog::debug("client #{} ({}) disconnected", s.id, LogText(s.nickName));
    LeaveCurrentRoom(s);
    // A client waiting for a room holds a seat in the lobby, which has to be given back. The
    // predicate may do this because erase_if calls it exactly once per element.
    std::erase_if(waiting_, [&](const Waiting& w) {
        if (w.session == &s)
            lobby_->Vacate(w.room);
        return w.session == &s;
    });
    NetHost::SetUserData(peer, nullptr);
    // Handling a good Hello already took a greeted session out of this count. One that left before
    // that, or spoke the wrong protocol, is taken out here.
    if (!s.welcomed)
        --ungreeted_;
    auto address = perAddress_.find(NetHost::HostOf(peer));
    // The entry goes with the address's last client, so the map holds no more addresses than are
    // connected.
    if (address != perAddress_.end() && --address->second <= 0)
        perAddress_.erase(address);
    sendQueue_.Forget(s.outbox);
    sessions_.erase(it);
}

// Throws a client out for its behaviour. Its queued output is discarded, and it leaves its room
// now. The session stays in sessions_, so callers may still touch s afterwards, and it keeps
// counting against the client limits until the disconnect is reported.
void RoomServer::Kick(ServerSession& s, DisconnectCause cause, const char* why) {
    spdlog::warn("client #{} ({} at {}) disconnected: {}", s.id, LogText(s.nickName), s.address, why);
    ++metrics_.kicked;
    s.outbox.Clear();
    // Leave at once so the room goes on without it; the session itself goes when ENet
    // reports the disconnect.
    LeaveCurrentRoom(s);
    NetHost::SetUserData(s.peer, nullptr);
    NetHost::Disconnect(s.peer, static_cast<uint32_t>(cause));
}

// The way of every packet: rate limit, decoding, the rule that Hello comes first, then the handler
// for its type. The limiter comes first so that a flood does not cost decoding too.
void RoomServer::OnReceive(ServerSession& s, Channel channel, std::span<const uint8_t> packet) {
    ++metrics_.messagesIn;
    metrics_.bytesIn += packet.size();
    // A packet over the limit is dropped without an answer, which would only add traffic. Kicking
    // waits until the limiter reports flooding, so a short burst costs the client packets but not
    // its connection.
    if (!s.limiter.Allow(packet.size(), Now())) {
        ++metrics_.throttled;
        if (s.limiter.flooding())
            Kick(s, DisconnectCause::DisconnectByFlooding, "flooding past the rate limit");
        return;
    }
    ClientMessage message;
    if (!DecodeClientMessage(packet, message)) {
        ++metrics_.malformed;
        // With a limit of 3, packets one to three are dropped and may be logged, and the fourth
        // gets the client kicked. The count is tested first, so the packet that leads to the kick
        // takes no line from the refusal log; Kick writes its own.
        if (++s.malformed <= config_.malformedLimit && MayLogRefusal(s))
            spdlog::warn("client #{} sent a malformed packet ({} bytes, type {}) on channel {}; dropped",
                         s.id, packet.size(), packet.empty() ? -1 : int{packet[0]},
                         static_cast<int>(channel));
        if (s.malformed > config_.malformedLimit)
            Kick(s, DisconnectCause::DisconnectByMalformed, "too many malformed packets");
        return;
    }
    if (!s.welcomed && !std::holds_alternative<Hello>(message)) {
        Reject(s, static_cast<MsgType>(packet[0]), ErrorCode::InvalidOperation,
               "the first message must be Hello");
        return;
    }
    // Calls and streams also get the raw packet, because their handlers can pass its bytes on with
    // the sender's actor number spliced in, without encoding the content again.
    std::visit(
        [&](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, Rpc>)
                HandleRpc(s, m, packet);
            else if constexpr (std::is_same_v<M, Stream>)
                HandleStream(s, m, packet);
            else
                Handle(s, m);
        },
        message);
}

// Asks the refusal log for a line for this client's address and counts the line if it is held
// back. When a new window begins, the total held back in the one before is reported first, even if
// this caller's own line is then not allowed.
bool RoomServer::MayLogRefusal(const ServerSession& s) {
    int held = 0;
    bool allowed = refusalLog_.Allow(NetHost::HostOf(s.peer), Now(), &held);
    if (held > 0)
        spdlog::warn("{} refusal lines held back in the last minute (every refusal is counted in the metrics)", held);
    if (!allowed)
        ++metrics_.logLinesHeld;
    return allowed;
}

// The common answer to a request that breaks a rule: always counted, logged within the limits, and
// sent to the client. The reason may contain text from the client, such as a method name, so it
// passes through LogText for the log. Sending overwrites scratch_; a handler that goes on
// afterwards has to encode again.
void RoomServer::Reject(ServerSession& s, MsgType request, ErrorCode code, const std::string& why) {
    ++metrics_.rejected;
    if (MayLogRefusal(s))
        spdlog::warn("refused {} from client #{} ({} at {}, actor {}): {}", MsgTypeName(request), s.id,
                     LogText(s.nickName), s.address, s.actor, LogText(why));
    Send(s, Refused{request, code, why});
}

// Guards the handlers that need a room. On false the client has already been answered and the
// caller just returns; on true s.room may be used without a further check.
bool RoomServer::CheckInRoom(ServerSession& s, MsgType request) {
    if (s.room)
        return true;
    Reject(s, request, ErrorCode::NotInRoom, "not in a room");
    return false;
}

// ---------------------------------------------------------------------------------------
// Sending

template <class M>
void RoomServer::Send(ServerSession& s, const M& message) {
    // The message is encoded in the shared buffer and queued, not sent at once. One that does not
    // fit the wire limits is logged and left out, so the client gets nothing rather than a part of
    // it.
    scratch_.Clear();
    if (!Encode(message, scratch_)) {
        spdlog::error("{} for client #{} exceeds the wire limits; not sent", MsgTypeName(M::kType), s.id);
        return;
    }
    SendBytes(s, Channel::Reliable, scratch_.bytes());
}

// The point that all output to a session passes, so the outgoing totals are kept here. They count
// messages per recipient: a broadcast to four members adds four.
void RoomServer::SendBytes(ServerSession& s, Channel channel, std::span<const uint8_t> bytes) {
    ++metrics_.messagesOut;
    metrics_.bytesOut += bytes.size();
    sendQueue_.Add(s.outbox, channel, bytes, Now());
}

void RoomServer::FlushOutboxes(ServerSession& s) { s.outbox.Flush(); }

// Encodes once and queues the same bytes for every member but the actor in except. As with Send, a
// message over the wire limits reaches nobody.
template <class M>
void RoomServer::Broadcast(ServerRoom& room, const M& message, int32_t except) {
    scratch_.Clear();
    if (!Encode(message, scratch_)) {
        spdlog::error("{} for room '{}' exceeds the wire limits; not sent", MsgTypeName(M::kType),
                      LogText(room.name()));
        return;
    }
    BroadcastBytes(room, Channel::Reliable, scratch_.bytes(), except);
}

// Leaves out the member whose actor number equals except. HandleRpc passes 0 to leave out nobody.
void RoomServer::BroadcastBytes(ServerRoom& room, Channel channel, std::span<const uint8_t> bytes,
                                int32_t except) {
    for (ServerSession* member : room.members())
        if (member->actor != except)
            SendBytes(*member, channel, bytes);
}

// Decides whether a relayed message may go to its recipients. It must pass the room's own budget
// and queue limit, then the server's memory, then the server's delivery rate; when a server limit
// is reached, rooms within their fair share still pass. False means the message is dropped,
// counted but not answered.
bool RoomServer::AllowFanout(ServerRoom& room, size_t recipients, size_t bytes) {
    double now = Now();
    size_t queued = 0;
    for (const ServerSession* member : room.members())
        queued += member->queued->bytes;
    // What this message would add to the outboxes: 200 bytes for 9 recipients count as 1800.
    size_t adding = recipients * bytes;
    bool allowed = room.fanout().Holds(recipients, bytes, now) && queued + adding <= config_.maxQueuedBytesPerRoom;
    // The server's memory spent: the rooms holding more than their fair share of it wait.
    if (allowed && queuedTotal_ + adding > config_.maxQueuedBytes)
        allowed = queued * rooms_.size() <= config_.maxQueuedBytes;
    // The server's own budget spent: the rooms above their fair share of it wait.
    if (allowed && !serverFanout_.Take(static_cast<double>(recipients), now))
        allowed = room.fanout().recent(now) * static_cast<double>(rooms_.size()) <= config_.serverDeliveriesPerSecond;
    if (!allowed) {
        ++metrics_.overBudget;
        return false;
    }
    // The room is charged only for messages that go out; the test above with Holds took nothing.
    room.fanout().Take(recipients, bytes, now);
    return true;
}

// ---------------------------------------------------------------------------------------
// Lobby and matchmaking

void RoomServer::Handle(ServerSession& s, const Hello& m) {
    if (s.welcomed) {
        Reject(s, MsgType::Hello, ErrorCode::InvalidOperation, "already greeted");
        return;
    }
    if (m.protocolVersion != WireLimits::kProtocolVersion) {
        if (MayLogRefusal(s))
            spdlog::warn("client #{} at {} speaks protocol {}, this server {}; disconnecting", s.id,
                     s.address, m.protocolVersion, WireLimits::kProtocolVersion);
        Send(s, Refused{MsgType::Hello, ErrorCode::ProtocolMismatch,
                        "protocol " + std::to_string(WireLimits::kProtocolVersion) + " required"});
        FlushOutboxes(s); // the refusal goes out before the disconnect
        // From here Poll ignores the client's packets, so it cannot greet again while the
        // disconnect is under way.
        NetHost::SetUserData(s.peer, nullptr);
        NetHost::Disconnect(s.peer, static_cast<uint32_t>(DisconnectCause::InvalidVersion));
        return;
    }
    s.welcomed = true;
    --ungreeted_;
    s.appVersion = m.appVersion;
    s.nickName = m.nickName;
    spdlog::debug("client #{} is '{}', version '{}'", s.id, LogText(s.nickName), LogText(s.appVersion));
    Send(s, Welcome{WireLimits::kProtocolVersion, config_.name});
}

// The server keeps no record of who is in the lobby; the answer is all there is to it.
void RoomServer::Handle(ServerSession& s, const JoinLobby&) {
    if (s.room) {
        Reject(s, MsgType::JoinLobby, ErrorCode::InvalidOperation, "in a room; leave it first");
        return;
    }
    Send(s, JoinedLobby{});
}

// TakeSeat has three results: an error when a room had to be made and could not, a seat in a found
// or new room, or neither when nothing matched and the client did not ask for a room. Only a seat
// leads on to Seat.
void RoomServer::Handle(ServerSession& s, const JoinRandom& m) {
    if (s.room || s.joining) {
        Send(s, JoinFailed{MsgType::JoinRandom, ErrorCode::InvalidOperation,
                           s.room ? "already in a room" : "already joining a room"});
        return;
    }
    // Join or create in one step of the lobby, so that two clients asking at once meet.
    Lobby::Wanted wanted{s.appVersion, m.expectedProperties, m.expectedMaxPlayers, m.mode};
    RoomOptions create = WithDefaults(m.createOptions);
    ErrorCode code = ErrorCode::Ok;
    auto seat = lobby_->TakeSeat(wanted, std::uniform_real_distribution<double>(0, 1)(random_),
                                 m.createIfNone ? &create : nullptr, config_.name, &code);
    if (code != ErrorCode::Ok) {
        RefuseCreate(s, code, MsgType::JoinRandom, "");
    } else if (seat) {
        seat->request = MsgType::JoinRandom;
        Seat(s, std::move(*seat));
    } else {
        Send(s, JoinFailed{MsgType::JoinRandom, ErrorCode::NoMatchFound, "No match found"});
    }
}

// Replaces a maximum of 0 players by the configured default. The clamp keeps that within a byte:
// without it a setting of 300 would wrap to 44, while now it becomes 255, and a setting of 0
// becomes 1.
RoomOptions RoomServer::WithDefaults(RoomOptions options) const {
    if (options.maxPlayers == 0)
        options.maxPlayers = static_cast<uint8_t>(std::clamp(config_.defaultMaxPlayers, 1, 255));
    return options;
}

// Tells the client why no room was made for it. A full server is also logged and counted as a
// rejection, while a name already in use is an ordinary answer and is neither.
void RoomServer::RefuseCreate(ServerSession& s, ErrorCode code, MsgType request, const std::string& name) {
    if (code == ErrorCode::TooManyRooms) {
        ++metrics_.rejected;
        spdlog::warn("client #{} cannot create a room: the server holds its maximum of {} rooms", s.id,
                     config_.maxRooms);
        Send(s, JoinFailed{request, ErrorCode::TooManyRooms, "the server holds its maximum of rooms"});
    } else {
        Send(s, JoinFailed{request, ErrorCode::GameIdAlreadyExists, "a room named '" + name + "' exists"});
    }
}

// Turns a seat from the lobby into membership. The room is either on another worker, still to be
// made by this client, already here, or expected from a creator on its way. The number of players
// is not checked here: the lobby counts seats, so a path that gives one up has to report it with
// Vacate or Closed.
void RoomServer::Seat(ServerSession& s, Lobby::Seat seat) {
    if (seat.worker != worker_) {
        // The room is another worker's: the client goes there and claims the seat.
        uint16_t port = lobby_->port(seat.worker);
        // Read before the seat is moved into Promise, because the failure answer still needs it.
        MsgType request = seat.request;
        // The properties travel with the seat, since the client connects to the other worker as a
        // new session that knows none of them.
        seat.properties = s.properties;
        uint32_t ticket = lobby_->Promise(std::move(seat), NetHost::HostOf(s.peer), Now());
        if (ticket == 0) {
            Send(s, JoinFailed{request, ErrorCode::ServerFull, "this address has too many seats on the way"});
            return;
        }
        s.joining = true; // its next request is the claim, on the other worker
        Send(s, MoveToWorker{port, ticket});
        return;
    }
    if (seat.create) {
        CreateReservedRoom(s, seat.room, std::move(seat.options), seat.request);
        return;
    }
    ServerRoom* room = nullptr;
    for (auto& r : rooms_)
        if (r->name() == seat.room)
            room = r.get();
    if (!room) { // its creator is still on the way: wait for the room (or the seat's end)
        // The room's name is known to the lobby but the room does not exist here yet. AdmitWaiting
        // settles this entry when the creator arrives, ExpireWaiting when it does not, and
        // ForgetSession if the client leaves first.
        waiting_.push_back({&s, seat.room, seat.request, Now() + Lobby::kSeatSeconds});
        s.joining = true;
        return;
    }
    if (!JoinedRoomFits(*room, s, s.properties)) {
        lobby_->Vacate(room->name());
        Send(s, JoinFailed{seat.request, ErrorCode::InvalidRequest,
                           "the player properties are too large to join a room with"});
        return;
    }
    JoinRoom(s, *room);
}

// The second half of a move between workers: the client shows the ticket it got from the other
// worker. The lobby is given this worker and the client's address along with the ticket. A failed
// claim is reported as a failed JoinRandom, because the request that led to it was kept with the
// seat.
void RoomServer::Handle(ServerSession& s, const ClaimSeat& m) {
    if (s.room || s.joining) {
        Reject(s, MsgType::ClaimSeat, ErrorCode::InvalidOperation, "already in a room");
        return;
    }
    auto seat = lobby_->Claim(m.ticket, worker_, NetHost::HostOf(s.peer));
    if (!seat) {
        Send(s, JoinFailed{MsgType::JoinRandom, ErrorCode::InvalidRequest, "no seat is kept under that ticket"});
        return;
    }
    // Set before Seat, which uses the session's properties to check the size of the room and to
    // introduce the player. Only this member is moved out; the rest of the seat is still whole on
    // the next line.
    s.properties = std::move(seat->properties);
    Seat(s, std::move(*seat));
}

void RoomServer::Handle(ServerSession& s, const CreateRoom& m) {
    if (s.room || s.joining) {
        Send(s, JoinFailed{MsgType::CreateRoom, ErrorCode::InvalidOperation,
                           s.room ? "already in a room" : "already joining a room"});
        return;
    }
    CreateRoomFor(s, m.name, m.options, MsgType::CreateRoom);
}

// Reserves the name in the lobby before any room exists, so that two clients cannot both get it.
// The seat may belong to another worker, in which case Seat sends the client there and the room is
// made after its claim.
void RoomServer::CreateRoomFor(ServerSession& s, std::string name, RoomOptions options, MsgType request) {
    ErrorCode code = ErrorCode::Ok;
    Lobby::Seat seat = lobby_->Reserve(name, config_.name, s.appVersion, WithDefaults(std::move(options)), &code);
    if (code != ErrorCode::Ok) {
        RefuseCreate(s, code, request, name);
        return;
    }
    seat.request = request;
    Seat(s, std::move(seat));
}

// Makes the room for a reserved name and seats its creator. The size is checked before the room
// enters rooms_, so a failure only has to release the name in the lobby and turn away those
// waiting for it.
void RoomServer::CreateReservedRoom(ServerSession& s, const std::string& name, RoomOptions options,
                                    MsgType request) {
    auto room = std::make_unique<ServerRoom>(name, s.appVersion, std::move(options),
                                             FanoutBudget(config_.roomDeliveriesPerSecond, config_.roomBytesPerSecond));
    if (!JoinedRoomFits(*room, s, s.properties)) {
        lobby_->Closed(name);
        Send(s, JoinFailed{request, ErrorCode::InvalidRequest,
                           "the room options and player properties are too large for a room"});
        AdmitWaiting(name, nullptr);
        return;
    }
    // Remains valid after the move, since the vector holds the pointer and the room itself stays
    // where it is.
    ServerRoom& r = *room;
    rooms_.push_back(std::move(room));
    ++metrics_.roomsCreated;
    spdlog::info("room '{}' created by '{}' (client #{}): version '{}', up to {} players", LogText(r.name()),
                 LogText(s.nickName), s.id, LogText(r.appVersion()), r.options().maxPlayers);
    // The creator joins before the clients that waited for the room, so it never finds them there
    // ahead of it.
    JoinRoom(s, r);
    AdmitWaiting(name, &r);
}

// Settles all clients waiting for this room name: they join if room is given and they fit,
// otherwise they give their seat back and are told so. A null room means that it could not be
// made.
void RoomServer::AdmitWaiting(const std::string& name, ServerRoom* room) {
    std::vector<Waiting> admitted;
    std::erase_if(waiting_, [&](const Waiting& w) {
        if (w.room != name)
            return false;
        admitted.push_back(w);
        return true;
    });
    for (const Waiting& w : admitted) {
        w.session->joining = false;
        // Checked anew for each client, because every one admitted makes the room's description
        // longer for the next.
        if (room && JoinedRoomFits(*room, *w.session, w.session->properties)) {
            JoinRoom(*w.session, *room);
            continue;
        }
        lobby_->Vacate(name);
        Send(*w.session, JoinFailed{w.request, ErrorCode::GameClosed, "the room could not be made or joined"});
    }
}

// Gives up on rooms whose creator did not arrive within the life of a seat. The seat goes back to
// the lobby and joining is cleared, so the client may ask again.
void RoomServer::ExpireWaiting(double now) {
    std::vector<Waiting> late;
    std::erase_if(waiting_, [&](const Waiting& w) {
        if (w.until > now)
            return false;
        late.push_back(w);
        return true;
    });
    for (const Waiting& w : late) {
        w.session->joining = false;
        lobby_->Vacate(w.room);
        Send(*w.session, JoinFailed{w.request, ErrorCode::GameClosed, "the room was never made"});
    }
}

// Tells whether the JoinedRoom message would still fit in one packet if s were in the room with
// these properties. It builds the largest such message and measures it. It serves two cases: s
// about to join, and s already a member and about to change its properties, where the new ones
// stand in for the old.
bool RoomServer::JoinedRoomFits(const ServerRoom& room, const ServerSession& s,
                                const NetProperties& properties) {
    // Every number at its widest encoding, so the answer holds whatever the server hands out.
    constexpr int32_t kWidest = INT32_MIN;
    JoinedRoom joined;
    joined.roomName = room.name();
    joined.options = room.options();
    joined.localActor = kWidest;
    joined.masterActor = kWidest;
    bool member = false;
    for (const ServerSession* m : room.members()) {
        member = member || m == &s;
        joined.players.push_back({kWidest, m->nickName, m == &s ? properties : m->properties});
    }
    if (!member)
        joined.players.push_back({kWidest, s.nickName, properties});
    // A later joiner without properties: its actor, its longest name, an empty table,
    // and a byte more for the player count.
    constexpr size_t kNewcomer = 5 + 1 + WireLimits::kMaxNameLength + 1 + 1;
    // A place is kept for one more player as long as the room is not full, so that large
    // properties of the present members do not shut out the next one.
    size_t spare = joined.players.size() < room.options().maxPlayers ? kNewcomer : 0;
    joined.viewIdStart = kWidest;
    joined.viewIdCount = UINT32_MAX;
    // The worst case for this list: every scene view destroyed, each with the highest number it
    // can have.
    joined.destroyedSceneViews.resize(WireLimits::kFirstDynamicViewId - 1, WireLimits::kFirstDynamicViewId - 1);
    ByteWriter probe;
    return Encode(joined, probe) && probe.size() + spare <= WireLimits::kMaxPacketBytes;
}

// Adds the player and brings both sides up to date. The caller has to hold a seat from the lobby
// and to have checked JoinedRoomFits. Since the player is added first, the list it receives
// includes itself.
void RoomServer::JoinRoom(ServerSession& s, ServerRoom& room) {
    int32_t actor = room.Add(s);
    ServerRoom::ViewIdGrant grant = room.GrantViewIds(actor, config_.maxViewIdBlocksPerPlayer);

    JoinedRoom joined;
    joined.roomName = room.name();
    joined.options = room.options();
    joined.localActor = actor;
    joined.masterActor = room.master();
    for (ServerSession* member : room.members())
        joined.players.push_back({member->actor, member->nickName, member->properties});
    joined.viewIdStart = grant.start;
    joined.viewIdCount = grant.count;
    joined.destroyedSceneViews = room.destroyedSceneViews();
    // This has to come before the replay on the same ordered channel: the replayed objects and
    // calls name actors the client learns of only here.
    Send(s, joined);
    room.ForEachReplay([&](const std::vector<uint8_t>& bytes) { SendBytes(s, Channel::Reliable, bytes); });

    // The others hear of the newcomer before anything it sends can reach them, because its next
    // message is not handled until this function is done.
    Broadcast(room, PlayerJoined{{actor, s.nickName, s.properties}}, actor);
    spdlog::info("room '{}': '{}' joined as actor {} ({}/{})", LogText(room.name()), LogText(s.nickName), actor,
                 room.members().size(), room.options().maxPlayers);
}

void RoomServer::Handle(ServerSession& s, const LeaveRoom&) {
    if (!CheckInRoom(s, MsgType::LeaveRoom))
        return;
    LeaveCurrentRoom(s);
    Send(s, LeftRoom{});
}

// Takes the player out of its room, if it is in one, and tells the rest. It is used for a request
// to leave, a kick and a lost connection, so it does not answer the player itself.
void RoomServer::LeaveCurrentRoom(ServerSession& s) {
    ServerRoom* room = s.room;
    if (!room)
        return;
    // Kept from before Remove, which ends the membership; the log and PlayerLeft still need the
    // number.
    int32_t actor = s.actor;
    int32_t newMaster = room->Remove(s);
    spdlog::info("room '{}': '{}' (actor {}) left ({}/{})", LogText(room->name()), LogText(s.nickName), actor,
                 room->members().size(), room->options().maxPlayers);
    // The last player takes the room along. Closed then replaces Vacate in the lobby, and room
    // must not be used after CloseRoom.
    if (room->members().empty()) {
        CloseRoom(*room);
        return;
    }
    lobby_->Vacate(room->name());
    Broadcast(*room, PlayerLeft{actor});
    // Zero means the master has not changed. Otherwise members first hear who left and then who
    // took over.
    if (newMaster) {
        spdlog::info("room '{}': master client is now actor {}", LogText(room->name()), newMaster);
        Broadcast(*room, MasterChanged{newMaster});
    }
}

// Destroys the room, so the reference is dead on return. The log and the lobby need its name and
// come before the erase.
void RoomServer::CloseRoom(ServerRoom& room) {
    spdlog::info("room '{}' ended: empty after {} joins", LogText(room.name()), room.joinedTotal());
    lobby_->Closed(room.name());
    std::erase_if(rooms_, [&](const std::unique_ptr<ServerRoom>& r) { return r.get() == &room; });
}

// ---------------------------------------------------------------------------------------
// Room state

void RoomServer::Handle(ServerSession& s, const SetRoomFlags& m) {
    if (!CheckInRoom(s, MsgType::SetRoomFlags))
        return;
    ServerRoom& room = *s.room;
    if (s.actor != room.master()) {
        Reject(s, MsgType::SetRoomFlags, ErrorCode::NotAllowed, "only the master client changes room flags");
        return;
    }
    if (m.isOpen != room.options().isOpen)
        spdlog::info("room '{}' {} by its master client", LogText(room.name()), m.isOpen ? "opened" : "closed");
    // The room and the lobby each keep a copy of the flags: the room's goes to joiners, the
    // lobby's takes part in matchmaking. Both change together.
    room.SetFlags(m.isOpen, m.isVisible);
    lobby_->SetFlags(room.name(), m.isOpen, m.isVisible);
    Broadcast(room, RoomFlagsChanged{m.isOpen, m.isVisible});
}

void RoomServer::Handle(ServerSession& s, const SetMaster& m) {
    if (!CheckInRoom(s, MsgType::SetMaster))
        return;
    ServerRoom& room = *s.room;
    if (s.actor != room.master()) {
        Reject(s, MsgType::SetMaster, ErrorCode::NotAllowed, "only the master client hands the role over");
        return;
    }
    // Refuses an actor who is not in the room, so the role cannot go to someone who has left in
    // the meantime.
    if (!room.SetMaster(m.actorNumber)) {
        Reject(s, MsgType::SetMaster, ErrorCode::InvalidRequest,
               "actor " + std::to_string(m.actorNumber) + " is not in the room");
        return;
    }
    spdlog::info("room '{}': master client handed from actor {} to actor {}", LogText(room.name()), s.actor,
                 m.actorNumber);
    Broadcast(room, MasterChanged{m.actorNumber});
}

// Merges the new values into a copy, so a refusal leaves the player as it was. With a=1, b=2
// stored, a change of b=3 gives a=1, b=3. A key can be added or replaced this way, never removed.
void RoomServer::Handle(ServerSession& s, const SetPlayerProps& m) {
    NetProperties merged = s.properties;
    for (const auto& [key, value] : m.properties)
        merged.insert_or_assign(key, value);
    if (merged.size() > WireLimits::kMaxProperties) {
        Reject(s, MsgType::SetPlayerProps, ErrorCode::InvalidRequest, "too many player properties");
        return;
    }
    // The limit on the number of properties does not bound their size. Without this check a member
    // could make the room's description outgrow a packet, and nobody could join any more.
    if (s.room && !JoinedRoomFits(*s.room, s, merged)) {
        Reject(s, MsgType::SetPlayerProps, ErrorCode::InvalidRequest,
               "the room could no longer tell a joiner its players: player properties too large");
        return;
    }
    s.properties = std::move(merged);
    if (s.room)
        Broadcast(*s.room, PlayerPropsChanged{s.actor, m.properties}, s.actor);
}

void RoomServer::Handle(ServerSession& s, const RequestViewIds&) {
    if (!CheckInRoom(s, MsgType::RequestViewIds))
        return;
    ServerRoom::ViewIdGrant grant = s.room->GrantViewIds(s.actor, config_.maxViewIdBlocksPerPlayer);
    // A count of 0 means the player already holds as many unused ids as the configured number of
    // blocks allows.
    if (grant.count == 0) {
        Reject(s, MsgType::RequestViewIds, ErrorCode::NotAllowed, "too many unused view ids already granted");
        return;
    }
    Send(s, ViewIds{grant.start, grant.count});
}

// ---------------------------------------------------------------------------------------
// Objects, calls and streams

void RoomServer::Handle(ServerSession& s, const Instantiate& m) {
    if (!CheckInRoom(s, MsgType::Instantiate))
        return;
    ServerRoom& room = *s.room;
    if (m.templateName.empty() || m.viewIds.empty()) {
        Reject(s, MsgType::Instantiate, ErrorCode::InvalidRequest, "a template name and a view id are needed");
        return;
    }
    if (m.roomObject && s.actor != room.master()) {
        Reject(s, MsgType::Instantiate, ErrorCode::NotAllowed,
               "only the master client creates room objects ('" + m.templateName + "')");
        return;
    }
    if (room.objectCount() >= static_cast<size_t>(config_.maxObjectsPerRoom)) {
        Reject(s, MsgType::Instantiate, ErrorCode::NotAllowed, "the room holds its maximum of objects");
        return;
    }
    // A room object has owner 0, so it belongs to no player. The actor who created it is recorded
    // beside that in either case.
    Instantiated out{s.actor, m.roomObject ? 0 : s.actor, m.templateName, m.viewIds,
                     m.position, m.rotation, m.data};
    scratch_.Clear();
    if (!Encode(out, scratch_))
        return; // cannot happen: every field was within bounds on the way in
    // The encoded announcement is exactly what a joiner will be sent, so its size is what counts
    // against the limit. With a limit of 1000 bytes and 950 held, one of 60 is refused and one of
    // 50 still fits.
    if (room.replayBytes() + scratch_.size() > config_.maxReplayBytesPerRoom) {
        Reject(s, MsgType::Instantiate, ErrorCode::NotAllowed,
               "the room holds its maximum of bytes to replay to joiners");
        return;
    }
    // Keeps one player from using up what the whole room may replay. Objects add no buffered call,
    // hence 0 with no limit on the count; only the bytes are weighed.
    if (!room.WithinShare(s.actor, 0, scratch_.size(), SIZE_MAX, config_.maxReplayBytesPerRoom)) {
        Reject(s, MsgType::Instantiate, ErrorCode::NotAllowed,
               "this player holds its share of the room's bytes to replay to joiners");
        return;
    }
    if (!room.ClaimViewIds(s.actor, m.viewIds)) {
        Reject(s, MsgType::Instantiate, ErrorCode::NotAllowed,
               fmt::format("view id {} of '{}' was not granted to this client or is in use",
                           m.viewIds.front(), m.templateName));
        return;
    }
    ServerRoom::LiveObject object{out.owner, s.actor, m.viewIds, scratch_.bytes()};
    // The object is announced before it is moved into the room, since the bytes belong to it.
    BroadcastBytes(room, Channel::Reliable, object.announcement, s.actor);
    room.AddObject(std::move(object));
}

// Removes the object of a view for everyone. Existence is checked before control, so the client
// learns whether the view is gone or merely not its own. The sender is left out of the broadcast.
void RoomServer::Handle(ServerSession& s, const Destroy& m) {
    if (!CheckInRoom(s, MsgType::Destroy))
        return;
    ServerRoom& room = *s.room;
    if (!room.ViewExists(m.viewId)) {
        Reject(s, MsgType::Destroy, ErrorCode::InvalidRequest, fmt::format("no view {} in the room", m.viewId));
        return;
    }
    if (!room.Controls(s.actor, m.viewId)) {
        Reject(s, MsgType::Destroy, ErrorCode::NotAllowed,
               fmt::format("view {} is controlled by another player", m.viewId));
        return;
    }
    room.RemoveObject(m.viewId);
    Broadcast(room, Destroyed{m.viewId}, s.actor);
}

// Passes a call on to one member or to the room, and keeps buffered ones for joiners. Everything
// that can refuse it comes before the first send, so a call is either delivered and kept or
// neither.
void RoomServer::HandleRpc(ServerSession& s, const Rpc& m, std::span<const uint8_t> packet) {
    if (!CheckInRoom(s, MsgType::Rpc))
        return;
    ServerRoom& room = *s.room;
    if (!room.ViewExists(m.viewId)) {
        Reject(s, MsgType::Rpc, ErrorCode::InvalidRequest,
               fmt::format("'{}' on view {}, which is not in the room", m.method, m.viewId));
        return;
    }
    if (m.method.empty()) {
        Reject(s, MsgType::Rpc, ErrorCode::InvalidRequest, "a call without a method name");
        return;
    }
    ServerSession* single = nullptr;
    if (m.target == RpcTarget::Player) {
        single = room.Member(m.targetActor);
        if (!single) {
            Reject(s, MsgType::Rpc, ErrorCode::InvalidRequest,
                   fmt::format("'{}' for actor {}, who is not in the room", m.method, m.targetActor));
            return;
        }
    } else if (m.target == RpcTarget::MasterClient) {
        // The master may be the sender itself, which then gets its own call back from the server.
        single = room.Member(room.master());
        if (!single)
            return; // a room with members always has a master
    }
    bool buffered = m.target == RpcTarget::AllBuffered || m.target == RpcTarget::OthersBuffered;
    if (buffered && room.bufferedCount() >= static_cast<size_t>(config_.maxBufferedPerRoom)) {
        Reject(s, MsgType::Rpc, ErrorCode::NotAllowed, "the room holds its maximum of buffered calls");
        return;
    }

    scratch_.Clear();
    // The relay is the client's own packet with the sender's actor number put in by the server, so
    // a client cannot call in another's name. The limits below are measured on these bytes.
    SpliceRpcCall(packet, s.actor, scratch_);
    if (buffered && room.replayBytes() + scratch_.size() > config_.maxReplayBytesPerRoom) {
        Reject(s, MsgType::Rpc, ErrorCode::NotAllowed, "the room holds its maximum of bytes to replay to joiners");
        return;
    }
    // Both measures apply here: one more buffered call, and its bytes.
    if (buffered && !room.WithinShare(s.actor, 1, scratch_.size(), static_cast<size_t>(config_.maxBufferedPerRoom),
                                      config_.maxReplayBytesPerRoom)) {
        Reject(s, MsgType::Rpc, ErrorCode::NotAllowed,
               "this player holds its share of the room's buffered calls or bytes to replay");
        return;
    }
    // With five members, AllViaServer goes to five and the other group targets to four, because
    // the sender is left out. The number has to agree with the exception given to BroadcastBytes
    // below.
    size_t recipients = single ? 1 : room.members().size() - (m.target == RpcTarget::AllViaServer ? 0 : 1);
    // A call over the budget is not buffered either, so later joiners do not see a call that the
    // members never got.
    if (!AllowFanout(room, recipients, scratch_.size()))
        return;
    if (single)
        SendBytes(*single, Channel::Reliable, scratch_.bytes());
    else
        BroadcastBytes(room, Channel::Reliable, scratch_.bytes(),
                       m.target == RpcTarget::AllViaServer ? 0 : s.actor);
    // Buffered even if the sender is alone and nobody received it: the call is meant for those who
    // join later.
    if (buffered)
        room.Buffer({m.viewId, s.actor, scratch_.bytes()});
}

// Relays the states of the views the sender controls and leaves out the rest. A first pass sorts
// the entries; usually all are good and the packet is passed on as it came. Of five entries with
// one unknown view and one of another player, three are relayed, one counts as stale and one is
// refused.
void RoomServer::HandleStream(ServerSession& s, const Stream& m, std::span<const uint8_t> packet) {
    if (!CheckInRoom(s, MsgType::Stream))
        return;
    ServerRoom& room = *s.room;
    // Streams travel apart from the reliable channel, so a view's first state can beat
    // its Instantiate here and its last one can follow its Destroy: states of views not
    // in the room are dropped quietly. A view that is there but controlled by someone
    // else is a refusal.
    size_t dropped = 0, refused = 0;
    int32_t firstRefused = 0;
    for (const StreamEntry& e : m.entries) {
        if (!room.ViewExists(e.viewId)) {
            ++dropped;
        } else if (!room.Controls(s.actor, e.viewId)) {
            // Only the first one is kept, so a packet full of such entries leads to a single
            // refusal that names one view and the count.
            if (refused++ == 0)
                firstRefused = e.viewId;
        }
    }
    metrics_.staleStreams += dropped;
    scratch_.Clear();
    if (dropped + refused == 0) {
        SpliceStreamRelay(packet, s.actor, scratch_);
    } else {
        // The sequence number is the sender's own, so a shortened packet keeps its place among the
        // others.
        StreamRelay relay{s.actor, m.sequence, {}};
        for (const StreamEntry& e : m.entries)
            if (room.ViewExists(e.viewId) && room.Controls(s.actor, e.viewId))
                relay.entries.push_back(e);
        if (refused > 0)
            Reject(s, MsgType::Stream, ErrorCode::NotAllowed,
                   fmt::format("{} streamed view(s) controlled by another player, view {} first", refused,
                               firstRefused));
        if (relay.entries.empty())
            return;
        // Reject may have used the buffer for its answer, so the relay is encoded only now.
        scratch_.Clear();
        Encode(relay, scratch_);
    }
    // Everyone but the sender receives it. A stream over the budget is dropped without telling the
    // sender.
    if (!AllowFanout(room, room.members().size() - 1, scratch_.size()))
        return;
    BroadcastBytes(room, Channel::Stream, scratch_.bytes(), s.actor);
}

} // namespace bf
