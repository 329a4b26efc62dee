/*
 * Spins the object and pulses its scale frame by frame. Both halves of the pulse run on the one
 * clock `time`, which advances only while isScale is set.
 */
#include "menu/ObjectRotateScale.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace bf {

void ObjectRotateScale::Start() {
    maxScale = 1.75f;
    maxTime = 1.25f;
    minScale = 0.75f;
}

void ObjectRotateScale::Update() {
    const float dt = Time::deltaTime();
    if (isRotate)
        transform().Rotate(Vector3(0, speedRotate * dt, 0));
    if (!isScale)
        return;
    time += dt;
    // Blends from the current scale, not the phase's starting one, so the steps compound and the
    // curve depends on the frame rate.
    auto toward = [this](float target, float fraction) {
        const Vector3 scale = transform().localScale();
        transform().SetLocalScale(glm::mix(scale, Vector3(target), std::clamp(fraction, 0.0f, 1.0f)));
    };
    // With maxTime 1.25 the shrinking fraction stays below (2.5 - 1.25) / 2.5 = 0.5.
    if (time < maxTime)
        toward(maxScale, time / maxTime);
    else if (time < 2 * maxTime)
        toward(minScale, (time - maxTime) / (2 * maxTime));
    else
        time = 0;
}

void ObjectRotateScale::Expose(FieldRegistry::Builder<ObjectRotateScale>& f) {
    f.Field("time", &ObjectRotateScale::time).Field("speedRotate", &ObjectRotateScale::speedRotate);
}

} // namespace bf
