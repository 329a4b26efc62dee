/*
 * Copies a target's position and rotation onto its own object each frame, skipping values
 * unchanged since the last copy.
 */
#include "weapons/SyncAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace bf {

void SyncAnimation::Update() {
    if (!target)
        return;
    const Transform& from = target->transform();
    const Vector3 position = from.position();
    const Quaternion rotation = from.rotation();
    // copied_ forces the first copy, even if the target starts exactly at the initial last values.
    if (!copied_ || position != lastPosition_) {
        lastPosition_ = position;
        transform().SetPosition(position);
    }
    if (!copied_ || rotation != lastRotation_) {
        lastRotation_ = rotation;
        transform().SetRotation(rotation);
    }
    copied_ = true;
}

} // namespace bf
