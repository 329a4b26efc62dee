#pragma once
#include "platform/core/Math.h"
#include "platform/net/NetworkStream.h"

namespace bf {

// What NetworkSmoothing streams on its view, in wire order: the position (world, or
// local with isLocalPosition), the world rotation and the local scale, each present only
// when its flag is set. Writer and readers must hold the same flags, since nothing on the
// wire says which fields are there.
struct SmoothingStream {
    struct Flags {
        bool isSyncPosition = true;
        bool isSyncRotation = true;
        bool isSynceScale = false;
    };

    Vector3 position = Vec3::zero;
    Quaternion rotation = Quat::identity;
    Vector3 scale = Vec3::zero;

    void Write(NetworkStream& stream, Flags flags) const;
    // Reads the flagged fields. False, with this state unchanged, when the stream holds
    // anything else (the writer's flags differ, or the packet is short).
    bool Read(NetworkStream& stream, Flags flags);
};

} // namespace bf
