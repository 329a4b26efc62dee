/*
 * Checks the life of particle systems by stepping a headless engine and reading particle counts,
 * positions and colours. Make adds a system to a new object, the test adjusts its public fields,
 * and Frame or StepSeconds then moves time on through the renderer. Emission is tested by rate,
 * burst and direct Emit; stopping, clearing and deactivation are told apart by what happens to
 * particles already alive. Time is stepped in fixed slices, so expected counts and distances
 * follow from simple sums.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

using namespace bf;

namespace {

// Headless engine with a renderer, which is what simulates particle systems.
class Particles : public ::testing::Test {
protected:
    Particles() { engine.AddSubsystem<Renderer>(engine); }
    // Passing a parent transform makes the new system a child, which is what Play and Stop follow
    // when they reach other systems.
    ParticleSystem* Make(const char* name = "FX", Transform* parent = nullptr) {
        return engine.CreateGameObject(name, parent)->AddComponent<ParticleSystem>();
    }
    static constexpr float kFrame = 1.0f / 120;
    Engine engine{EngineOptions{7, true}};
};

TEST_F(Particles, OneShotBurstEndsWhenDurationAndLifetimesAreOver) {
    ParticleSystem* ps = Make();
    ps->looping = false;
    ps->duration = 1;
    ps->startLifetime = 0.5f;
    ps->rateOverTime = 0;
    // A burst is a time within the cycle and a count: 12 particles at once at time 0. With the
    // rate at zero nothing else is emitted.
    ps->bursts = {{0, 12}};
    ps->Play(); // playOnAwake already started it; playing again does not restart it
    engine.Frame(kFrame);
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_TRUE(ps->isPlaying());

    engine.StepSeconds(0.6f, kFrame);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying()) << "the cycle of 1 s is not over yet";
    // Total time is now about 1.06 s, past the 1 s cycle. Playing ends only when the cycle is
    // over, even though the last particle died at about 0.5 s.
    engine.StepSeconds(0.45f, kFrame);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, RateEmitsPerSecondAndLoopingRepeatsBursts) {
    ParticleSystem* ps = Make();
    ps->duration = 0.5f;
    ps->startLifetime = 10;
    ps->rateOverTime = 100;
    ps->bursts = {{0.25f, 5}};
    engine.StepSeconds(1.0f, kFrame);
    // 100 from the rate plus the burst in each of the two cycles.
    EXPECT_NEAR(ps->particleCount(), 110, 1);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(Particles, StopLetsParticlesLiveOutUnlessCleared) {
    ParticleSystem* ps = Make();
    ps->startLifetime = 0.3f;
    engine.StepSeconds(0.5f, kFrame);
    int alive = ps->particleCount();
    ASSERT_GT(alive, 0);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    engine.Frame(kFrame);
    EXPECT_GT(ps->particleCount(), 0);
    // Emission has stopped, so the count can only hold or fall. After another 0.35 s even the
    // youngest particle is past its 0.3 s lifetime.
    EXPECT_LE(ps->particleCount(), alive);
    engine.StepSeconds(0.35f, kFrame);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    engine.StepSeconds(0.2f, kFrame);
    ASSERT_GT(ps->particleCount(), 0);
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, PlayAndStopReachChildSystems) {
    ParticleSystem* parent = Make("Explosion");
    ParticleSystem* child = Make("Smoke", &parent->transform());
    for (ParticleSystem* ps : {parent, child})
        ps->playOnAwake = false;
    // Going inactive stops both systems, and coming back does not start them because playOnAwake
    // is now off. This gives a stopped parent and child to begin with.
    parent->gameObject().SetActive(false);
    parent->gameObject().SetActive(true);
    EXPECT_FALSE(child->isPlaying());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    // The false argument limits the stop to this system; the child keeps emitting.
    parent->Stop(false);
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_TRUE(child->isPlaying());
}

TEST_F(Particles, DeactivationClearsAndPlayOnAwakeRestarts) {
    ParticleSystem* ps = Make();
    engine.StepSeconds(0.2f, kFrame);
    ASSERT_GT(ps->particleCount(), 0);
    ps->gameObject().SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    engine.StepSeconds(0.2f, kFrame); // not simulated while inactive
    ps->gameObject().SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(ps->time(), 0);
}

// One system is reused in three setups, with Clear between them so that index 0 is a particle of
// the current setup.
TEST_F(Particles, SpeedShapeGravityAndCap) {
    ParticleSystem* ps = Make();
    ps->playOnAwake = false;
    ps->gameObject().transform().SetEulerAngles({-90, 0, 0}); // forward is up
    ps->shape = ParticleShape::Cone;
    ps->angle = 0;
    ps->radius = 0;
    ps->startSpeed = 4;
    ps->startLifetime = 100;
    ps->maxParticles = 3;
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 3);
    engine.StepSeconds(0.5f, kFrame);
    // A cone with no angle and no radius sends particles straight along forward, here up: 4
    // units/s * 0.5 s = 2.
    EXPECT_NEAR(ps->WorldPosition(ps->particles()[0]).y, 2.0f, 1e-3f);

    ps->Clear();
    ps->startSpeed = 0;
    ps->gravityModifier = 1;
    ps->Emit(1);
    engine.StepSeconds(1.0f, kFrame);
    // Free fall for 1 s is 4.905 units. Simple stepping at 120 frames per second can be off by
    // 9.81 / 240, about 0.04, which the tolerance allows.
    EXPECT_NEAR(ps->WorldPosition(ps->particles()[0]).y, -0.5f * 9.81f, 0.05f);

    ps->Clear();
    ps->shape = ParticleShape::Sphere;
    ps->radius = 2;
    ps->startSpeed = 1;
    ps->gravityModifier = 0;
    // The cap must rise before Emit, or the loop below would look at just 3 particles.
    ps->maxParticles = 200;
    ps->Emit(200);
    for (const auto& p : ps->particles()) {
        EXPECT_LE(glm::length(p.position), 2.0f + 1e-4f);
        EXPECT_NEAR(glm::length(p.velocity), 1.0f, 1e-4f);
    }
}

TEST_F(Particles, ColourAndSizeRunTowardTheirEndValues) {
    ParticleSystem* ps = Make();
    ps->playOnAwake = false;
    ps->startColor = {1, 0.5f, 0, 1};
    ps->endColor = {1, 1, 1, 0};
    ps->startSize = 2;
    ps->endSize = 3;
    ps->startLifetime = 1;
    ps->Emit(1);
    engine.StepSeconds(0.5f, kFrame);
    const auto& p = ps->particles()[0];
    // End values multiply the start values rather than replace them. At half life green is 0.5 * 1
    // = 0.5, not the 0.75 of a plain blend, and size is 2 * (1 + 3) / 2 = 4, not 2.5.
    EXPECT_NEAR(ps->ColorOf(p).a, 0.5f, 0.01f);
    EXPECT_NEAR(ps->ColorOf(p).g, 0.5f, 1e-4f);
    EXPECT_NEAR(ps->SizeOf(p), 4.0f, 0.02f);
}

TEST_F(Particles, TimeScaleZeroFreezesThem) {
    ParticleSystem* ps = Make();
    engine.StepSeconds(0.1f, kFrame);
    int n = ps->particleCount();
    float t = ps->time();
    // Particles run on scaled time: the frames below still execute, but each advances the system
    // by zero, so nothing is emitted or ages.
    engine.time().timeScale = 0;
    engine.StepSeconds(0.5f, kFrame);
    EXPECT_EQ(ps->particleCount(), n);
    EXPECT_FLOAT_EQ(ps->time(), t);
}

} // namespace
