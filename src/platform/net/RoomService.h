#pragma once
// The other end of a room client: a room server over the network (RemoteRoomService), or
// the stand-in of offline mode (OfflineRoomService). The client sends either the same
// encoded requests and handles the same answers, so an offline level runs the path of
// an online room.
#include <cstdint>
#include <span>
#include <string>

#include "platform/net/DisconnectCause.h"
#include "platform/net/WireMessages.h"

namespace bf {

class RoomService {
public:
    // What a service hands back to its client.
    class Listener {
    public:
        virtual ~Listener() = default;
        // An answer or a room event: from a server inside Poll; offline at once, inside the
        // Connect or Send that asked for it.
        virtual void OnServiceMessage(const wire::ServerMessage& message) = 0;
        // The connection ended from the other side or never came up (never after Close).
        // The client may destroy the service only after the call that reported it returns.
        virtual void OnServiceEnded(DisconnectCause cause) = 0;
    };

    virtual ~RoomService() = default;
    // Asks to be let in with `hello`; Welcome follows, or OnServiceEnded. False, with
    // `error` set, when the connection cannot even start.
    virtual bool Connect(const wire::Hello& hello, std::string* error) = 0;
    // One encoded client message, handed on with the next Flush. The bytes are the
    // caller's and valid only during the call.
    virtual void Send(wire::Channel channel, std::span<const uint8_t> message) = 0;
    // Receives what has arrived; once at the start of each frame.
    virtual void Poll() = 0;
    // Hands on what Send queued; at the client's send rate.
    virtual void Flush() = 0;
    // Leaves now, after what is queued. No OnServiceEnded follows.
    virtual void Close() = 0;
    // Round-trip time in milliseconds; 0 when no network lies between.
    virtual int ping() const = 0;
};

} // namespace bf
