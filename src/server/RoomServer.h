#pragma once
// The room service: accepts clients over ENet, keeps the lobby and the rooms, matches
// players into rooms and relays their objects, calls and streams, judging every request
// against the room's authority rules and bounding what any client, room or connection
// may cost the others. Single-threaded: the owner calls Poll from its loop (the
// boxfire-server main, or the game's main loop when embedded). Several of them can share
// one Lobby as workers of one server (ServerWorkers), each with its own port and rooms.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/ByteWriter.h"
#include "platform/net/DisconnectCause.h"
#include "platform/net/NetHost.h"
#include "platform/net/WireMessages.h"
#include "platform/net/SendQueue.h"
#include "server/Lobby.h"
#include "server/RefusalLog.h"
#include "server/SendDelay.h"
#include "server/ServerConfig.h"
#include "server/ServerMetrics.h"
#include "server/ServerRoom.h"
#include "server/ServerSession.h"
#include "server/TokenBucket.h"

namespace bf {

class RoomServer {
public:
    // The longest server name: the room names it makes are the name, a dash and a serial
    // number, and must stay within a name on the wire, as must the greeting that carries it.
    static constexpr size_t kMaxNameLength = WireLimits::kMaxNameLength - 11;

    // One worker of `lobby` when given (ServerWorkers), else a server on its own.
    explicit RoomServer(ServerConfig config, Lobby* lobby = nullptr, int worker = 0);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Binds the configured address; false with `error` set when it cannot.
    bool Start(std::string* error);
    // Receives and handles everything pending (waiting up to `timeoutMs` for the first
    // packet), then sends what the handling produced.
    void Poll(uint32_t timeoutMs = 0);
    // Lengthens or shortens the send delay from how busy the server has been (SendDelay),
    // for an owner whose Poll waits for datagrams; needs batched datagrams, which time the
    // waiting.
    void AdaptSendDelay();
    double sendDelaySeconds() const { return sendQueue_.delay(); }
    // Tells every client the server is going and pushes the last packets out.
    void Stop();

    bool running() const { return host_ != nullptr; }
    uint16_t port() const;
    const ServerConfig& config() const { return config_; }
    const ServerMetrics& metrics() const { return metrics_; }
    size_t clientCount() const { return sessions_.size(); }
    size_t roomCount() const { return rooms_.size(); } // on this worker
    // Bytes ENet holds for this worker's clients (QueuedBytes).
    size_t queuedBytes() const { return queuedTotal_; }
    // Rooms in creation order.
    const std::vector<std::unique_ptr<ServerRoom>>& rooms() const { return rooms_; }
    const ServerRoom* FindRoom(const std::string& name) const;

private:
    void OnConnect(NetPeer* peer);
    void OnReceive(ServerSession& s, wire::Channel channel, std::span<const uint8_t> packet);
    void OnDisconnect(NetPeer* peer);

    void Handle(ServerSession& s, const wire::Hello& m);
    void Handle(ServerSession& s, const wire::JoinLobby& m);
    void Handle(ServerSession& s, const wire::JoinRandom& m);
    void Handle(ServerSession& s, const wire::CreateRoom& m);
    void Handle(ServerSession& s, const wire::LeaveRoom& m);
    void Handle(ServerSession& s, const wire::SetRoomFlags& m);
    void Handle(ServerSession& s, const wire::SetMaster& m);
    void Handle(ServerSession& s, const wire::SetPlayerProps& m);
    void Handle(ServerSession& s, const wire::Instantiate& m);
    void Handle(ServerSession& s, const wire::Destroy& m);
    void HandleRpc(ServerSession& s, const wire::Rpc& m, std::span<const uint8_t> packet);
    void HandleStream(ServerSession& s, const wire::Stream& m, std::span<const uint8_t> packet);
    void Handle(ServerSession& s, const wire::RequestViewIds& m);
    void Handle(ServerSession& s, const wire::ClaimSeat& m);

    void CreateRoomFor(ServerSession& s, std::string name, wire::RoomOptions options,
                       wire::MsgType request);
    // Creates the room of a name the lobby reserved for this worker, with `s` in it.
    void CreateReservedRoom(ServerSession& s, const std::string& name, wire::RoomOptions options,
                            wire::MsgType request);
    // Puts `s` in the seat the lobby took for it: here, or on another worker it moves to.
    void Seat(ServerSession& s, Lobby::Seat seat);
    // Seats the clients waiting for the room `name`, now made (or failed to be: null).
    void AdmitWaiting(const std::string& name, ServerRoom* room);
    void ExpireWaiting(double now);
    wire::RoomOptions WithDefaults(wire::RoomOptions options) const;
    void RefuseCreate(ServerSession& s, wire::ErrorCode code, wire::MsgType request, const std::string& name);
    void JoinRoom(ServerSession& s, ServerRoom& room);
    // Whether the room's JoinedRoom still fits one packet once `s` is in it holding
    // `properties`, with space kept for one more joiner without properties and for every
    // scene view destroyed: no member's properties can shut a room to newcomers, and no
    // joiner is added to a room it cannot be told about.
    bool JoinedRoomFits(const ServerRoom& room, const ServerSession& s, const NetProperties& properties);
    void LeaveCurrentRoom(ServerSession& s);
    void CloseRoom(ServerRoom& room);
    // Refuses a request: counted, logged (within the RefusalLog's caps), answered.
    void Reject(ServerSession& s, wire::MsgType request, wire::ErrorCode code, const std::string& why);
    void Kick(ServerSession& s, DisconnectCause cause, const char* why);
    bool CheckInRoom(ServerSession& s, wire::MsgType request);
    // Whether a refusal line about `s` may be written now.
    bool MayLogRefusal(const ServerSession& s);
    // Disconnects the clients that did not say Hello in time or have gone silent.
    void DropSilentClients(double now);
    void DropOldestUngreeted();
    void DropNow(NetPeer* peer);
    // Ends the session of `peer`: out of its room, its counts and queues.
    void ForgetSession(NetPeer* peer);
    // Whether `room` may relay a message of `bytes` to `recipients` now; takes the budget.
    // Counts deliveries and bytes a second, and what ENet already holds for the room.
    bool AllowFanout(ServerRoom& room, size_t recipients, size_t bytes);

    template <class M>
    void Send(ServerSession& s, const M& message);
    // Adds a message to the client's outbox; the SendQueue decides when it leaves.
    void SendBytes(ServerSession& s, wire::Channel channel, std::span<const uint8_t> bytes);
    void FlushOutboxes(ServerSession& s);
    // To every member of `room` but `except` (0: everyone).
    template <class M>
    void Broadcast(ServerRoom& room, const M& message, int32_t except = 0);
    void BroadcastBytes(ServerRoom& room, wire::Channel channel, std::span<const uint8_t> bytes,
                        int32_t except);
    double Now() const;

    ServerConfig config_;
    std::unique_ptr<Lobby> ownLobby_; // when not one of several workers
    Lobby* lobby_;
    int worker_;
    // What ENet holds for each peer slot, and in all; before host_, which it outlives.
    std::vector<QueuedBytes> queued_;
    size_t queuedTotal_ = 0;
    std::unique_ptr<NetHost> host_;
    ServerMetrics metrics_;
    std::unordered_map<NetPeer*, std::unique_ptr<ServerSession>> sessions_;
    std::vector<std::unique_ptr<ServerRoom>> rooms_;
    // Clients with a seat in a room whose creator has not reached this worker yet.
    struct Waiting {
        ServerSession* session;
        std::string room;
        wire::MsgType request;
        double until;
    };
    std::vector<Waiting> waiting_;
    SendQueue sendQueue_;
    SendDelay sendDelay_;
    TokenBucket serverFanout_;
    RefusalLog refusalLog_;
    std::unordered_map<uint32_t, int> perAddress_; // connected clients by address
    int ungreeted_ = 0;
    double lastSilentCheck_ = 0;
    // When this Poll and the previous were further apart than this, the owner's loop
    // stalled (a scene loading in the game that embeds the server, a machine that took
    // the core away): nothing was read meanwhile, so no client's silence counts from
    // before `listeningSince_`.
    static constexpr double kStallSeconds = 0.5;
    double lastPoll_ = 0;
    double listeningSince_ = 0;
    uint64_t nextSessionId_ = 1;
    std::mt19937 random_{std::random_device{}()};
    ByteWriter scratch_{2048};
};

} // namespace bf
