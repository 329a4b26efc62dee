/*
 * Sends and receives the flagged fields in one fixed order, position, rotation, scale, so the two
 * methods must change together.
 */
#include "network/SmoothingStream.h"

namespace bf {

void SmoothingStream::Write(NetworkStream& stream, Flags flags) const {
    if (flags.isSyncPosition)
        stream.SendNext(position);
    if (flags.isSyncRotation)
        stream.SendNext(rotation);
    if (flags.isSynceScale)
        stream.SendNext(scale);
}

bool SmoothingStream::Read(NetworkStream& stream, Flags flags) {
    // Fields land in a copy, so a failure on the rotation cannot leave a new position beside old
    // values.
    SmoothingStream next = *this;
    bool ok = (!flags.isSyncPosition || stream.ReceiveNext(next.position)) &&
              (!flags.isSyncRotation || stream.ReceiveNext(next.rotation)) &&
              (!flags.isSynceScale || stream.ReceiveNext(next.scale));
    if (ok)
        *this = next;
    return ok;
}

} // namespace bf
