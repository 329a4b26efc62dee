/*
 * Draws from the current engine's generator, so a seed repeats results only if the calls keep
 * their order.
 */
#include "platform/core/Random.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace bf {

namespace {
std::mt19937& R() { return Engine::Current().rng(); }
float Unit() { return static_cast<float>(R()() / 4294967295.0); }
}

int Random::Range(int lo, int hi) {
    if (hi <= lo)
        return lo;
    // The distribution includes both ends, hence hi - 1.
    std::uniform_int_distribution<int> d(lo, hi - 1);
    return d(R());
}

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
float Random::value() { return Unit(); }

Vector3 Random::onUnitSphere() {
    // Uniform height gives uniform area on a sphere.
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// The cube root offsets volume growing with radius cubed; otherwise points would crowd the centre.
Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(Unit()); }

Vector2 Random::insideUnitCircle() {
    float a = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(Unit());
    return {r * std::cos(a), r * std::sin(a)};
}

void Random::InitState(uint32_t seed) { R().seed(seed); }

} // namespace bf
