#pragma once
#include "platform/net/WireMessages.h"

namespace bf {

// Where a remote procedure call runs: at once on the calling peer, through the room
// service to the others, both, or nowhere. NetworkClient and NetworkView (on an engine
// without a room client) both ask For, so the rule is written once.
//
// Offline, and outside any room, there is no one else: calls for everyone run here and
// calls for the others run nowhere. In a room, a call that names only this client (the
// master client when it is the master, or its own actor) runs here and is not sent;
// AllViaServer runs here once the server sends it back, except offline, where nothing
// comes back and it runs at once.
struct RpcDelivery {
    // What the calling peer knows when the call is made.
    struct Situation {
        wire::RpcTarget target = wire::RpcTarget::All;
        bool offline = false;       // offline mode, or an engine without a room client
        bool inRoom = false;
        bool isMaster = false;      // this client is the room's master client
        bool targetIsLocal = false; // RpcTarget::Player: the named actor is this client
        bool targetInRoom = false;  // RpcTarget::Player: the named actor is in the room
    };
    enum class Refusal {
        None,
        NotInRoom,    // online and outside a room: there is no one to send it to
        NoSuchPlayer, // RpcTarget::Player naming an actor the room does not hold
    };

    bool runHere = false;
    bool send = false;
    Refusal refusal = Refusal::None;

    static RpcDelivery For(const Situation& situation);
    bool operator==(const RpcDelivery&) const = default;
};

} // namespace bf
