#pragma once
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/RegisteredComponent.h"
#include "platform/render/Renderer.h"

namespace bf {

enum class ParticleShape {
    Cone,   // from a disc of `radius`, spreading up to `angle` degrees around forward
    Sphere, // from inside a ball of `radius`, outward
};

enum class ParticleSpace { Local, World }; // where live particles stay when the emitter moves

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// A CPU particle emitter (muzzle flash, flame, smoke, explosions, impacts). The engine's
// Renderer simulates every enabled system once a frame with scaled time, headless too,
// and draws the particles as soft camera-facing quads.
//
// A cycle lasts `duration` seconds: particles come at `rateOverTime` per second plus the
// bursts due in the cycle. A looping system starts the next cycle; otherwise emission
// ends and isPlaying() turns false once the last particle has died.
class ParticleSystem : public RegisteredComponent<ParticleSystem, Renderer> {
public:
    struct Burst {
        float time = 0; // seconds into the cycle
        int count = 1;
    };
    struct Particle {
        Vector3 position;  // in the system's simulation space
        Vector3 velocity;
        Color color;
        float size;
        float age;
        float lifetime;
    };

    // --- Main ---------------------------------------------------------------------------
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;       // starts whenever the object becomes active
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::White();
    float gravityModifier = 0;     // times 9.81 downward
    ParticleSpace simulationSpace = ParticleSpace::Local;
    int maxParticles = 1000;
    // --- Emission and shape -------------------------------------------------------------
    float rateOverTime = 10;
    std::vector<Burst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float angle = 25;
    float radius = 1;
    // --- Over lifetime: the start values are multiplied toward these at death ----------
    Color endColor = Color::White();
    float endSize = 1;
    // --- Look: unlit, blended by the material's render mode (alpha without one) ---------
    std::shared_ptr<Material> material;

    // Plays this system and, by default, the ones on the object's children.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances the system; the Renderer calls this once per frame.
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; } // seconds into the current cycle
    const std::vector<Particle>& particles() const { return particles_; }
    // Where a particle is in the world now, and how it looks at its age.
    Vector3 WorldPosition(const Particle& p) const;
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class Fn>
    void ForEachSystem(bool withChildren, Fn&& fn);
    void EmitOne();

    std::vector<Particle> particles_;
    float time_ = 0;
    float emitCarry_ = 0; // fraction of a particle owed by the rate
    bool playing_ = false;
    bool emitting_ = false;
};

} // namespace bf
