#pragma once
// The follow component on the match's scene camera. The local character hands it its
// anchors (Player::WireCamera); every physics step the camera moves a fifth of the way to
// the anchor, carried along by how far the focus point moved, and takes the anchor's
// rotation component by component. Without anchors (the character is gone) it waits.
#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {

class Player;

class MainCamera : public Component {
public:
    Ref<Player> player;
    Ref<GameObject> myTransform;
    Ref<GameObject> positionCamera, positionFocus, positionDeath;
    // Zero at first: the first step's destination is offset by the whole focus position,
    // an overshoot the follow then works off.
    Vector3 firstPositionFocus{0, 0, 0}, firstPositionCamera{0, 0, 0};
    Vector3 destinationPosition{0, 0, 0};
    float offsetY = 0;       // extra height while strafing
    float smoothCamera = 0.2f;

    void Awake() override;
    void FixedUpdate() override;

    static void Expose(FieldRegistry::Builder<MainCamera>& f);
};

} // namespace bf
