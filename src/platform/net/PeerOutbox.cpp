/*
 * Empties both channels together; resetting queuedSince_ also makes the box's SendQueue entry
 * stale.
 */
#include "platform/net/PeerOutbox.h"

namespace bf {

void PeerOutbox::Flush() {
    for (Outbox& box : outbox_)
        box.Flush();
    queuedSince_ = -1;
    bytes_ = 0;
}

void PeerOutbox::Clear() {
    for (Outbox& box : outbox_)
        box.Clear();
    queuedSince_ = -1;
    bytes_ = 0;
}

} // namespace bf
