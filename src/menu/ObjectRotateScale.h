#pragma once
// Turns an object about its vertical axis and, with `isScale`, pulses its scale: the
// menu's turntable under the preview character. The first frame sets the pulse to
// 0.75..1.75 over 1.25 s, whatever the scene gave.
#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"

namespace bf {

class ObjectRotateScale : public Component {
public:
    bool isRotate = true;
    float speedRotate = 50; // degrees per second
    bool isScale = false;
    float maxTime = 1.25f, minScale = 0.75f, maxScale = 1.75f;
    float time = 0;

    void Start() override;
    // Yaw += speedRotate × frame time. Pulse: for `time` < maxTime each axis eases toward
    // maxScale by time / maxTime, then toward minScale by (time - maxTime) / (2 maxTime)
    // until 2 maxTime, where `time` starts again and the scale rests for that frame.
    void Update() override;

    static void Expose(FieldRegistry::Builder<ObjectRotateScale>& f);
};

} // namespace bf
