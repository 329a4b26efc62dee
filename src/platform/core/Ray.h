#pragma once
#include "platform/core/Math.h"

namespace bf {

// A half-line: cameras make them from screen points, physics casts them.
struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1}; // unit length

    Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(Vec3::Normalized(direction_)) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace bf
