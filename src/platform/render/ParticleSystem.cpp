/*
 * Emits, moves and retires particles on the CPU. Simulate drives it: it first ages and moves the
 * live particles, then walks the emission clock through the step, creating new ones through Emit
 * and EmitOne. Play and Stop only set flags and the clock, so particles left by a plain Stop keep
 * ageing in later Simulate calls. Particles are stored in the simulation space, and their colour
 * and size are derived from their age on request.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace bf {

namespace {
constexpr float kGravity = 9.81f;

// The factor runs from 1 to b: with b.a = 0 and t = 0.5, alpha is halved.
Color Scaled(Color a, Color b, float t) {
    return {a.r * Mathf::LerpUnclamped(1, b.r, t), a.g * Mathf::LerpUnclamped(1, b.g, t),
            a.b * Mathf::LerpUnclamped(1, b.b, t), a.a * Mathf::LerpUnclamped(1, b.a, t)};
}
} // namespace

template <class Fn>
void ParticleSystem::ForEachSystem(bool withChildren, Fn&& fn) {
    std::vector<ParticleSystem*> systems = withChildren
        ? gameObject().GetComponentsInChildren<ParticleSystem>(true)
        : std::vector<ParticleSystem*>{this};
    for (ParticleSystem* s : systems)
        fn(*s);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        // A system still emitting keeps its clock; one that has stopped or is only waiting for its
        // last particles starts a new cycle.
        if (!s.playing_ || !s.emitting_) {
            s.time_ = 0;
            s.emitCarry_ = 0;
        }
        s.playing_ = s.emitting_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForEachSystem(withChildren, [behavior](ParticleSystem& s) {
        s.playing_ = s.emitting_ = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear)
            s.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the cap new particles are dropped, not queued; live ones are never replaced.
    if (static_cast<int>(particles_.size()) >= maxParticles)
        return;
    Vector3 position, direction;
    if (shape == ParticleShape::Sphere) {
        direction = Random::onUnitSphere();
        position = Random::insideUnitSphere() * radius;
    } else {
        Vector2 disc = Random::insideUnitCircle();
        position = Vector3{disc.x, disc.y, 0} * radius;
        // Spread grows toward the rim, as a cone's surface does.
        float spread = std::tan(Mathf::Clamp(angle, 0.0f, 89.9f) * Mathf::Deg2Rad);
        // With an angle of 25, spread is about 0.466: a particle at the rim leans 25 degrees, one
        // at the centre flies straight along z.
        direction = Vec3::Normalized(Vector3{disc.x * spread, disc.y * spread, 1});
    }
    Particle p;
    p.velocity = direction * startSpeed;
    p.position = position;
    // Converted once at birth, so later moves of the emitter leave the particle alone. Local ones
    // stay unconverted until WorldPosition.
    if (simulationSpace == ParticleSpace::World) {
        p.position = transform().TransformPoint(position);
        p.velocity = transform().rotation() * p.velocity;
    }
    p.color = startColor;
    p.size = startSize;
    p.age = 0;
    // Keeps the division by lifetime in ColorOf and SizeOf defined.
    p.lifetime = std::max(startLifetime, 1e-4f);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0)
        return;
    // Age and move what is alive; gravity pulls down in world space.
    Vector3 gravity{0, -kGravity * gravityModifier, 0};
    // Velocities are local here, so gravity is turned into the same frame; a tilted emitter's
    // particles still fall straight down in the world.
    if (simulationSpace == ParticleSpace::Local)
        gravity = transform().InverseTransformDirection(gravity);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, so i stays put to visit it next. This avoids
            // shifting the array but does not keep the order.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }

    // Emission over [time_, time_ + dt), cut at each cycle's end so that bursts and the
    // rate see every cycle the step spans.
    float cycle = std::max(duration, 1e-3f);
    float remaining = dt;
    while (emitting_ && remaining > 0) {
        // With duration 5, time_ 4.9 and dt 0.2, this takes 0.1 to finish the cycle, then 0.1 of
        // the next one.
        float step = std::min(remaining, cycle - time_);
        float from = time_, to = time_ + step;
        for (const Burst& b : bursts)
            if (b.time >= from && b.time < to)
                Emit(b.count);
        emitCarry_ += rateOverTime * step;
        // At 10 per second and steps of 0.016 s, 0.16 is added each time: the seventh step reaches
        // 1.12, emits one and carries 0.12.
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= n;
        Emit(n);
        remaining -= step;
        time_ = to;
        // The tolerance absorbs rounding in time_, which may end just short of the cycle.
        if (cycle - time_ <= 1e-6f) {
            if (looping)
                time_ = 0;
            else
                emitting_ = false;
        }
    }
    if (playing_ && !emitting_ && particles_.empty())
        playing_ = false;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSpace::World ? p.position : transform().TransformPoint(p.position);
}

void ParticleSystem::OnEnable() {
    RegisteredComponent::OnEnable();
    // Children are left out because each system's own OnEnable decides by its own playOnAwake.
    if (playOnAwake)
        Play(false);
}

void ParticleSystem::OnDisable() {
    RegisteredComponent::OnDisable();
    playing_ = emitting_ = false;
    particles_.clear();
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return Scaled(p.color, endColor, p.age / p.lifetime);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return p.size * Mathf::LerpUnclamped(1, endSize, p.age / p.lifetime);
}

} // namespace bf
