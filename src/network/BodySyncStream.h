#pragma once
#include "platform/core/Math.h"
#include "platform/net/NetworkStream.h"

namespace bf {

// What NetworkBodySync streams on its view, in wire order: the physics body's linear
// and angular velocity, each present only when its flag is set on both sides.
struct BodySyncStream {
    struct Flags {
        bool m_SynchronizeVelocity = false;
        bool m_SynchronizeAngularVelocity = false;
    };

    Vector3 velocity = Vec3::zero;
    Vector3 angularVelocity = Vec3::zero;

    void Write(NetworkStream& stream, Flags flags) const;
    // Reads the flagged fields. False, with this state unchanged, when the stream holds
    // anything else.
    bool Read(NetworkStream& stream, Flags flags);
};

} // namespace bf
