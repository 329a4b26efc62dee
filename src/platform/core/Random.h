#pragma once
#include "platform/core/Math.h"

namespace bf {

// The current engine's seeded random source.
class Random {
public:
    static int Range(int minInclusive, int maxExclusive); // min when the range is empty
    static float Range(float minInclusive, float maxInclusive);
    static float value(); // [0, 1]
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    static void InitState(uint32_t seed);
};

} // namespace bf
