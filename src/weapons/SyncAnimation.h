#pragma once
// A follower: every frame it takes the position of `target` when that changed since the
// last copy, and its rotation when that changed. Meant for pieces that must ride a joint
// without being its child (hit boxes, whose grandparent must stay the character root).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {

class GameObject;

class SyncAnimation : public Component {
public:
    Ref<GameObject> target;

    void Update() override;

private:
    bool copied_ = false;
    Vector3 lastPosition_{0, 0, 0};
    Quaternion lastRotation_{1, 0, 0, 0};
};

} // namespace bf
