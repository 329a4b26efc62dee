#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bf {

// Turns its object about a local axis at a steady rate: a helicopter's rotors, fans.
class Rotor final : public Component {
public:
    Vector3 axis{0, 1, 0};
    float degreesPerSecond = 720;

    void Update() override;
};

} // namespace bf
