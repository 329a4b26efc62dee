/*
 * Bends the left arm by adding each joint's Euler offset to the local angles it already has,
 * skipping joints that are not wired.
 */
#include "character/IKPlayer.h"

#include "platform/core/GameObject.h"

namespace bf {

void IKPlayer::ApplyOffsets() {
    if (!enabled() || !isHandgun)
        return;
    const std::pair<Ref<GameObject>*, Vector3*> joints[] = {{&Shoulder_Left_jnt, &offsetRotation1},
                                                             {&Arm_Left_jnt, &offsetRotation2},
                                                             {&Forearm_Left_jnt, &offsetRotation3},
                                                             {&Hand_Left_jnt, &offsetRotation4}};
    for (auto [joint, offset] : joints)
        if (*joint) {
            Transform& t = (*joint)->transform();
            // Since the offset adds up, a second call without a fresh pose in between turns the
            // joint twice.
            t.SetLocalEulerAngles(t.localEulerAngles() + *offset);
        }
}

} // namespace bf
