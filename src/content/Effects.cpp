/*
 * Turns an Effect into a configured particle system by copying one row of a constant table. The
 * enum value is the row index, so the rows must keep the enum's order. AddEffect fills in every
 * setting and the material first and starts the system last, so that it never plays half
 * configured.
 */
#include "content/Effects.h"

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace bf {

namespace {

// Start and end values are both written as plain sizes and colours; AddEffect turns the end ones
// into factors of the start ones. So `size` and all four channels of `start` must not be zero.
// One-shot rows use `burst` with a zero `rate`, looping rows the reverse.
struct Preset {
    std::string_view name;
    bool looping;
    float duration, lifetime, speed, size, endSize, gravity, rate;
    int burst;
    ParticleShape shape;
    float angle, radius;
    Color start, end;
    BlendMode mode;
    ParticleSpace space;
};

// Index = Effect.
constexpr Preset kPresets[] = {
    {"MuzzleFlash", false, 0.05f, 0.06f, 2, 0.35f, 0.6f, 0, 0, 6, ParticleShape::Cone, 12, 0.02f,
     {1, 0.85f, 0.45f, 1}, {1, 0.45f, 0.1f, 0}, BlendMode::Additive, ParticleSpace::Local},
    {"Sparks", false, 0.1f, 0.35f, 6, 0.06f, 0.3f, 1.5f, 0, 14, ParticleShape::Cone, 40, 0.05f,
     {1, 0.9f, 0.5f, 1}, {1, 0.4f, 0.1f, 0}, BlendMode::Additive, ParticleSpace::World},
    {"Smoke", true, 2, 2.5f, 0.6f, 0.6f, 3, -0.05f, 6, 0, ParticleShape::Cone, 15, 0.3f,
     {0.45f, 0.45f, 0.47f, 0.5f}, {0.6f, 0.6f, 0.62f, 0}, BlendMode::Transparent, ParticleSpace::World},
    {"Flame", true, 1, 0.65f, 7, 0.3f, 3, -0.1f, 60, 0, ParticleShape::Cone, 10, 0.05f,
     {1, 0.75f, 0.25f, 1}, {0.8f, 0.15f, 0.05f, 0}, BlendMode::Additive, ParticleSpace::World},
    {"Explosion", false, 0.3f, 0.8f, 5, 1.6f, 2.5f, 0.3f, 0, 40, ParticleShape::Sphere, 0, 0.5f,
     {1, 0.7f, 0.3f, 1}, {0.25f, 0.2f, 0.18f, 0}, BlendMode::Additive, ParticleSpace::World},
    {"PortalSwirl", true, 2, 1.2f, 0.8f, 0.35f, 0.1f, -0.2f, 30, 0, ParticleShape::Sphere, 0, 1.2f,
     {0.65f, 0.3f, 1, 0.9f}, {0.3f, 0.1f, 0.8f, 0}, BlendMode::Additive, ParticleSpace::Local},
    {"ProtectionGlow", true, 1, 0.8f, 0.2f, 1.2f, 1.5f, 0, 12, 0, ParticleShape::Sphere, 0, 0.6f,
     {0.4f, 0.9f, 1, 0.35f}, {0.4f, 0.9f, 1, 0}, BlendMode::Additive, ParticleSpace::Local},
};

} // namespace

std::string_view EffectName(Effect effect) { return kPresets[static_cast<int>(effect)].name; }

ParticleSystem* AddEffect(GameObject& go, Effect effect, bool play) {
    const Preset& p = kPresets[static_cast<int>(effect)];
    auto* ps = go.AddComponent<ParticleSystem>();
    if (!ps)
        return nullptr;
    // Leaves starting to the `play` argument alone.
    ps->playOnAwake = false;
    ps->looping = p.looping;
    ps->duration = p.duration;
    ps->startLifetime = p.lifetime;
    ps->startSpeed = p.speed;
    ps->startSize = p.size;
    // Smoke grows from 0.6 to 3, a factor of 5.
    ps->endSize = p.endSize / p.size; // the system scales the start size toward this factor
    ps->gravityModifier = p.gravity;
    ps->rateOverTime = p.rate;
    if (p.burst > 0)
        ps->bursts = {{0, p.burst}};
    ps->shape = p.shape;
    ps->angle = p.angle;
    ps->radius = p.radius;
    ps->startColor = p.start;
    // The end colour is a factor per channel as well and may exceed 1: Smoke's red goes from 0.45
    // to 0.6, about 1.33. An end alpha of 0 stays 0, which fades the particle out.
    ps->endColor = {p.end.r / p.start.r, p.end.g / p.start.g, p.end.b / p.start.b, p.end.a / p.start.a};
    ps->simulationSpace = p.space;
    // White, so that the particle colours show unchanged.
    ps->material = std::make_shared<Material>(Color::White(), p.mode);
    if (play)
        ps->Play();
    return ps;
}

} // namespace bf
