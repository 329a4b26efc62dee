#pragma once
// A billboard for world-space labels and bars: every frame it turns its back to the
// local player's camera, upright (no tilt about its own x axis). Idle until the local
// player exists.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bf {

class FaceCamera : public Component {
public:
    Ref<GameObject> mLookAt;      // the local player's child "Camera", looked up while missing
    Ref<GameObject> localTrans;  // its own object, whose transform turns; taken on the first frame

    void Start() override;
    void Update() override;
};

} // namespace bf
