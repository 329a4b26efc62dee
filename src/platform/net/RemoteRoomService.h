#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/net/NetHost.h"
#include "platform/net/NetworkSettings.h"
#include "platform/net/RoomService.h"

namespace bf {

// A room server reached over ENet. When nothing answers at a loopback address and the
// settings allow it, `fallback` may start a server there (the embedded one); the
// service then tries once more before it gives up.
class RemoteRoomService final : public RoomService {
public:
    using Fallback = std::function<bool(const NetworkSettings&)>;
    RemoteRoomService(Listener& listener, NetworkSettings settings, Fallback fallback);
    ~RemoteRoomService() override;

    bool Connect(const wire::Hello& hello, std::string* error) override;
    void Send(wire::Channel channel, std::span<const uint8_t> message) override;
    void Poll() override;
    void Flush() override;
    void Close() override;
    int ping() const override;

private:
    struct Outgoing {
        wire::Channel channel;
        std::vector<uint8_t> bytes;
    };
    void OnNetEvent(const NetEvent& e);
    void OnConnectFailed(DisconnectCause cause);
    void End(DisconnectCause cause);
    // The room is on another worker of the server: leaves this one for that worker's port
    // and claims the seat kept there. The client sees only the join's answer.
    void MoveToWorker(const wire::MoveToWorker& move);

    Listener& listener_;
    NetworkSettings settings_;
    Fallback fallback_;
    bool fallbackTried_ = false;
    wire::Hello hello_;
    std::chrono::steady_clock::time_point connectStarted_;
    std::unique_ptr<NetHost> host_;
    NetPeer* peer_ = nullptr;       // null once the connection is over
    bool transportUp_ = false;
    uint32_t seatTicket_ = 0;       // to claim once connected to the worker moved to
    std::vector<Outgoing> outgoing_;
};

} // namespace bf
