#pragma once

namespace bf {

class NetworkView;

// Who sent a received call or stream, handed to its handler.
struct NetworkMessageInfo {
    int senderActor = 0;          // actor number; the local one for calls run at once
    NetworkView* view = nullptr;  // the view the message was addressed to
};

} // namespace bf
