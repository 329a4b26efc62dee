#pragma once
#include "platform/core/Math.h"
#include "platform/render/RegisteredComponent.h"
#include "platform/render/Renderer.h"

namespace bf {

enum class LightType { Directional, Point, Spot };

// A light source. A directional light shines along its object's forward axis; point and
// spot lights reach `range` units. The strongest directional light with `shadows` set
// casts the frame's shadow map.
class Light : public RegisteredComponent<Light, Renderer> {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;            // point and spot
    float spotAngle = 30;        // full cone angle, degrees
    bool shadows = false;        // directional only
    float shadowStrength = 1;    // 0 no darkening .. 1 full
    float shadowBias = 0.05f;    // world units along the light

};

} // namespace bf
