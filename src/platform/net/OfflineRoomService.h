#pragma once
#include <string>

#include "platform/net/RoomService.h"

namespace bf {

// The room service of offline mode, inside the client: it answers every request at once,
// as a server would for a client alone on it. Joining or creating makes a room of one
// named "offline room", with this client as actor 1 and its master; view ids come in
// blocks as from a server. What a server would pass on to other players goes nowhere.
class OfflineRoomService final : public RoomService {
public:
    explicit OfflineRoomService(Listener& listener) : listener_(listener) {}

    bool Connect(const wire::Hello& hello, std::string* error) override;
    void Send(wire::Channel channel, std::span<const uint8_t> message) override;
    void Poll() override {}
    void Flush() override {}
    void Close() override {}
    int ping() const override { return 0; }

private:
    static constexpr int32_t kActor = 1;
    void Handle(const wire::JoinLobby&);
    void Handle(const wire::JoinRandom&) { EnterRoom(); }
    void Handle(const wire::CreateRoom&) { EnterRoom(); }
    void Handle(const wire::LeaveRoom&);
    void Handle(const wire::SetRoomFlags& m);
    void Handle(const wire::SetPlayerProps& m);
    void Handle(const wire::RequestViewIds&);
    // The rest concerns other players, or cannot change anything in a room of one.
    template <class M>
    void Handle(const M&) {}
    void EnterRoom();

    Listener& listener_;
    std::string nickName_;
    NetProperties properties_; // kept from room to room, as a server keeps them
    int32_t nextViewId_ = 0;
};

} // namespace bf
