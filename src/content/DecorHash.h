#pragma once
// Decorative variation (colour jitter, small turns) drawn from a hash of a block's index,
// never from the engine's random source: every peer builds the same map, and editing a
// map does not shift the seeded random draws that gameplay and tests rely on.
#include <cstdint>

#include "platform/core/Math.h"

namespace bf {

// A well-mixed 32-bit hash of (index, salt): MurmurHash3's finaliser.
constexpr uint32_t DecorHash(uint32_t index, uint32_t salt = 0) {
    uint32_t h = index * 0x9E3779B9u ^ salt;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

// Lightness jitter of up to +-4 %, in five steps (-4, -2, 0, +2, +4 %), so that a map's
// blocks differ a little yet share few enough colours to merge into few meshes.
inline constexpr int kJitterSteps = 5;
constexpr int JitterStep(uint32_t blockIndex) { return static_cast<int>(DecorHash(blockIndex, 0x4C69u) % kJitterSteps); }
inline Color Jittered(Color c, int step) {
    float f = 1.0f + 0.02f * static_cast<float>(step - kJitterSteps / 2);
    return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), c.a};
}

} // namespace bf
