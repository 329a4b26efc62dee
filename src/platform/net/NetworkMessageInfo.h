#pragma once

namespace bf {

class NetworkView;

// Who sent a received call or stream, handed to its handler. The sender is the actor
// the room server stamped on the message, so a peer cannot claim to be another; the two
// flags say what that actor was in the room when the message was delivered here.
// The wire carries no send time, so there is no timestamp.
struct NetworkMessageInfo {
    int senderActor = 0;          // actor number; the local one for calls run at once
    NetworkView* view = nullptr;  // the view the message was addressed to
    // The sender was the room's master client. True offline, where everything is local.
    bool senderIsMaster = false;
    // The sender controls the view: its owner, or the master client for a room object or
    // a scene view. True offline.
    bool senderIsController = false;
};

} // namespace bf
