/*
 * Plays each listed effect in a headless engine and checks its blend mode, that it emits
 * particles, and whether it dies out or keeps running. Time moves only through the explicit frame
 * steps.
 */
#include <gtest/gtest.h>

#include "content/Effects.h"
#include "platform/render/ParticleSystem.h"
#include "support/HeadlessGame.h"

namespace bf::test {
namespace {

TEST(Effects, EveryPresetEmitsHeadlessAndTheOneShotsEndByThemselves) {
    HeadlessGame game;
    Engine& e = *game.engine;
    struct Case {
        Effect effect;
        bool endsByItself;
        BlendMode mode;
    };
    const Case cases[] = {
        {Effect::MuzzleFlash, true, BlendMode::Additive},  {Effect::Sparks, true, BlendMode::Additive},
        {Effect::Smoke, false, BlendMode::Transparent},    {Effect::Flame, false, BlendMode::Additive},
        {Effect::Explosion, true, BlendMode::Additive},    {Effect::PortalSwirl, false, BlendMode::Additive},
        {Effect::ProtectionGlow, false, BlendMode::Additive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EffectName(c.effect)));
        // Objects are not destroyed between rounds, which lets the lookup of "Flame" after the
        // loop find the one made here.
        GameObject* go = e.CreateGameObject(std::string(EffectName(c.effect)));
        ParticleSystem* ps = AddEffect(*go, c.effect);
        ASSERT_NE(ps, nullptr);
        EXPECT_EQ(ps->material->renderMode, c.mode);
        int most = 0;
        // Tracks the peak over half a second, since a short burst may be gone by the last frame.
        for (int i = 0; i < 30; ++i) {
            e.StepFrames(1, 1.0f / 60);
            most = std::max(most, ps->particleCount());
        }
        EXPECT_GT(most, 0);
        // 100 steps of 0.05 add 5 seconds, time for one-shots to finish while continuous effects
        // stay alive.
        e.StepFrames(5 * 20, 1.0f / 20);
        EXPECT_EQ(ps->IsAlive(), !c.endsByItself);
    }
    // The flame keeps the flamethrower's particle lifetime.
    EXPECT_FLOAT_EQ(e.Find("Flame")->GetComponent<ParticleSystem>()->startLifetime, 0.65f);
}

} // namespace
} // namespace bf::test
