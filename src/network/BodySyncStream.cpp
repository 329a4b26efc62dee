/*
 * Writes and reads the two velocities in the same fixed order, without marking which are present,
 * so both sides need equal flags.
 */
#include "network/BodySyncStream.h"

namespace bf {

void BodySyncStream::Write(NetworkStream& stream, Flags flags) const {
    if (flags.m_SynchronizeVelocity)
        stream.SendNext(velocity);
    if (flags.m_SynchronizeAngularVelocity)
        stream.SendNext(angularVelocity);
}

bool BodySyncStream::Read(NetworkStream& stream, Flags flags) {
    // Reading into a copy keeps a good velocity from being stored when the angular one fails.
    BodySyncStream next = *this;
    bool ok = (!flags.m_SynchronizeVelocity || stream.ReceiveNext(next.velocity)) &&
              (!flags.m_SynchronizeAngularVelocity || stream.ReceiveNext(next.angularVelocity));
    if (ok)
        *this = next;
    return ok;
}

} // namespace bf
