/*
 * Answers a client's encoded requests inside the process, with no server. Send decodes a request
 * and dispatches it by type to a Handle overload, which calls the listener before Send returns, so
 * the client must expect answers in the middle of its own call. Nickname and properties outlast a
 * room, while view ids start over with each one.
 */
#include "platform/net/OfflineRoomService.h"

#include <spdlog/spdlog.h>

#include "platform/net/WireLimits.h"

namespace bf {

using namespace wire;

bool OfflineRoomService::Connect(const Hello& hello, std::string*) {
    nickName_ = hello.nickName;
    listener_.OnServiceMessage(Welcome{WireLimits::kProtocolVersion, "offline"});
    return true;
}

void OfflineRoomService::Send(Channel, std::span<const uint8_t> message) {
    ClientMessage request;
    if (!DecodeClientMessage(message, request)) {
        spdlog::error("offline room service: a request of {} bytes does not decode; ignored", message.size());
        return;
    }
    std::visit([this](const auto& m) { Handle(m); }, request);
}

void OfflineRoomService::Handle(const JoinLobby&) { listener_.OnServiceMessage(JoinedLobby{}); }

void OfflineRoomService::EnterRoom() {
    JoinedRoom room;
    room.roomName = "offline room";
    room.options.maxPlayers = 1;
    room.localActor = kActor;
    room.masterActor = kActor;
    room.players.push_back({kActor, nickName_, properties_});
    nextViewId_ = WireLimits::kFirstDynamicViewId;
    room.viewIdStart = nextViewId_;
    room.viewIdCount = WireLimits::kViewIdBlock;
    // Advanced before the listener runs, since a request for ids made inside that call reads it.
    nextViewId_ += WireLimits::kViewIdBlock;
    listener_.OnServiceMessage(room);
}

void OfflineRoomService::Handle(const LeaveRoom&) { listener_.OnServiceMessage(LeftRoom{}); }

void OfflineRoomService::Handle(const SetRoomFlags& m) {
    listener_.OnServiceMessage(RoomFlagsChanged{m.isOpen, m.isVisible});
}

// Merges by key: a repeated key takes the new value and keys not named stay. Nothing is sent back;
// the next JoinedRoom carries the result.
void OfflineRoomService::Handle(const SetPlayerProps& m) {
    for (const auto& [key, value] : m.properties)
        properties_.insert_or_assign(key, value);
}

void OfflineRoomService::Handle(const RequestViewIds&) {
    // Subtracting from the limit avoids the overflow that adding a block to nextViewId_ could
    // cause.
    if (nextViewId_ > INT32_MAX - static_cast<int32_t>(WireLimits::kViewIdBlock)) {
        listener_.OnServiceMessage(Refused{MsgType::RequestViewIds, ErrorCode::NotAllowed, "out of view ids"});
        return;
    }
    listener_.OnServiceMessage(ViewIds{nextViewId_, WireLimits::kViewIdBlock});
    nextViewId_ += WireLimits::kViewIdBlock;
}

} // namespace bf
