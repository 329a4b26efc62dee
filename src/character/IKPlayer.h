#pragma once
// Poses the left arm for one-handed weapons: after the figure is posed each frame
// (FigurePoser calls ApplyOffsets), each of the four left-arm joints gets its Euler offset
// added. The weapon slots enable it exactly for handguns.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {

class IKPlayer : public Component {
public:
    bool isHandgun = false;
    Ref<GameObject> Shoulder_Left_jnt, Arm_Left_jnt, Forearm_Left_jnt, Hand_Left_jnt;
    Vector3 offsetRotation1{0, 0, 0}, offsetRotation2{0, 0, 0}, offsetRotation3{0, 0, 0}, offsetRotation4{0, 0, 0};

    // Adds the offsets when enabled and holding a handgun.
    void ApplyOffsets();
};

} // namespace bf
