/*
 * Runs a client's connection to a room server, from the first attempt through a possible fallback
 * or move to its end. Send only queues; Flush passes the queue to the transport once it is
 * connected, and Poll takes in events and watches the connect timeout. Each new connection begins
 * with the stored Hello, ahead of anything queued. A null peer_ marks the connection as over, and
 * the handlers test it because a listener call may have ended it.
 */
#include "platform/net/RemoteRoomService.h"

#include <utility>

#include <spdlog/spdlog.h>

#include "platform/net/WireLimits.h"

namespace bf {

RemoteRoomService::RemoteRoomService(Listener& listener, NetworkSettings settings, Fallback fallback)
    : listener_(listener), settings_(std::move(settings)), fallback_(std::move(fallback)) {}

RemoteRoomService::~RemoteRoomService() = default;

bool RemoteRoomService::Connect(const wire::Hello& hello, std::string* error) {
    hello_ = hello;
    host_ = NetHost::Client(1, error);
    if (host_)
        peer_ = host_->Connect(settings_.host, settings_.port, WireLimits::kProtocolVersion, error);
    if (!peer_) {
        // Without a host, later Poll calls return at once.
        host_.reset();
        return false;
    }
    connectStarted_ = std::chrono::steady_clock::now();
    return true;
}

void RemoteRoomService::Send(wire::Channel channel, std::span<const uint8_t> message) {
    // Copied, because the caller's bytes are valid only during this call.
    outgoing_.push_back({channel, {message.begin(), message.end()}});
}

void RemoteRoomService::Poll() {
    if (!host_)
        return;
    host_->Service([this](const NetEvent& e) { OnNetEvent(e); });
    // The limit applies only until the transport is up, and the clock restarts with each new
    // attempt.
    if (peer_ && !transportUp_) {
        float limit = settings_.isLoopback() ? settings_.loopbackTimeoutSeconds : settings_.connectTimeoutSeconds;
        auto waited = std::chrono::duration<float>(std::chrono::steady_clock::now() - connectStarted_);
        if (waited.count() > limit)
            OnConnectFailed(DisconnectCause::ExceptionOnConnect);
    }
}

void RemoteRoomService::Flush() {
    // Messages sent while connecting stay queued until the Connect event flushes them.
    if (!peer_ || !transportUp_)
        return;
    for (Outgoing& o : outgoing_)
        NetHost::Send(peer_, o.channel, o.bytes);
    outgoing_.clear();
    host_->Flush();
}

void RemoteRoomService::Close() {
    if (!peer_)
        return;
    // What is queued goes out first; then the disconnect, which ENet sends at once so the
    // room learns of it now rather than at a timeout.
    Flush();
    NetHost::DisconnectNow(peer_, static_cast<uint32_t>(DisconnectCause::DisconnectByClientLogic));
    host_->Flush();
    peer_ = nullptr;
    outgoing_.clear();
}

int RemoteRoomService::ping() const {
    return peer_ && transportUp_ ? static_cast<int>(NetHost::RoundTripMs(peer_)) : 0;
}

// Runs on a timeout or on a disconnect before the transport came up. The fallback is tried at most
// once; if it starts a server, the old attempt is dropped and a new one gets the full time limit.
// Otherwise the connection ends with the given cause.
void RemoteRoomService::OnConnectFailed(DisconnectCause cause) {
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
    End(cause);
}

void RemoteRoomService::End(DisconnectCause cause) {
    // State is cleared before the listener hears of it, so a call it makes back into this service
    // finds the connection closed.
    peer_ = nullptr;
    transportUp_ = false;
    outgoing_.clear();
    listener_.OnServiceEnded(cause);
}

// Keeps the host and whatever is queued, and changes only the peer. With transportUp_ false, the
// queue waits for the worker's Connect event, which sends Hello and the claim first.
void RemoteRoomService::MoveToWorker(const wire::MoveToWorker& move) {
    NetHost::DropNow(peer_, static_cast<uint32_t>(DisconnectCause::DisconnectByClientLogic));
    std::string error;
    peer_ = host_->Connect(settings_.host, move.port, WireLimits::kProtocolVersion, &error);
    if (!peer_) {
        spdlog::error("cannot reach the room server's worker on port {}: {}", move.port, error);
        End(DisconnectCause::ExceptionOnConnect);
        return;
    }
    spdlog::debug("the room is on the server's worker at port {}; moving there", move.port);
    transportUp_ = false;
    fallbackTried_ = true; // a worker that does not answer is no reason to host a server here
    seatTicket_ = move.ticket;
    connectStarted_ = std::chrono::steady_clock::now();
}

void RemoteRoomService::OnNetEvent(const NetEvent& e) {
    // Events from a peer already left, such as the server before a move, must not affect the
    // current connection.
    if (!peer_ || e.peer != peer_)
        return;
    switch (e.type) {
    case NetEvent::Type::Connect: {
        transportUp_ = true;
        // The greeting (and the seat's claim, after a move) before anything queued meanwhile.
        ByteWriter hello;
        wire::Encode(hello_, hello); // within bounds: the client checked the version's length
        std::vector<Outgoing> first{{wire::Channel::Reliable, hello.bytes()}};
        // Zero means there is no seat to claim. The exchange clears the ticket, so it is used for
        // one connection only.
        if (seatTicket_ != 0) {
            ByteWriter claim;
            wire::Encode(wire::ClaimSeat{std::exchange(seatTicket_, 0)}, claim);
            first.push_back({wire::Channel::Reliable, claim.bytes()});
        }
        // Placed in front of the queue and flushed at once, giving the order Hello, ClaimSeat,
        // then earlier requests.
        outgoing_.insert(outgoing_.begin(), first.begin(), first.end());
        Flush();
        break;
    }
    case NetEvent::Type::Disconnect: {
        if (!transportUp_) {
            OnConnectFailed(DisconnectCause::ExceptionOnConnect);
            return;
        }
        // Code 0 is reported as a server timeout. A code above InvalidAddress is not passed on as
        // a cause but becomes DisconnectByServerLogic.
        auto cause = e.code == 0 ? DisconnectCause::ServerTimeout : static_cast<DisconnectCause>(e.code);
        if (e.code > static_cast<uint32_t>(DisconnectCause::InvalidAddress))
            cause = DisconnectCause::DisconnectByServerLogic;
        End(cause);
        break;
    }
    case NetEvent::Type::Receive: {
        int bad = wire::ForEachServerMessage(e.data, [this](wire::ServerMessage& m) {
            // A handler before this one may have ended the connection.
            if (auto* move = std::get_if<wire::MoveToWorker>(&m); move && peer_)
                MoveToWorker(*move);
            else if (peer_)
                listener_.OnServiceMessage(m);
        });
        // Malformed messages are only counted and logged; the connection stays up.
        if (bad > 0)
            spdlog::warn("dropped {} malformed message(s) from the room server ({} bytes)", bad, e.data.size());
        break;
    }
    }
}

} // namespace bf
