/*
 * Checks which settings reach the renderer at the start of a frame, without drawing anything.
 * QualitySettings combines the quality level, the anti-aliasing count and the scene's
 * ResolutionScaler into the FrameQuality that BeginFrame returns. BeginFrame also compares the
 * camera's pose with the one from the call before, so the number and order of calls matter in the
 * scaler test.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/fx/PostProcessVolume.h"
#include "platform/fx/QualitySettings.h"
#include "platform/fx/ResolutionScaler.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

using namespace bf;

namespace {

class Quality : public ::testing::Test {
protected:
    // The renderer is added first because QualitySettings installs itself there as the frame
    // effects.
    Quality() {
        engine.AddSubsystem<Renderer>(engine);
        quality = &engine.AddSubsystem<QualitySettings>(engine);
        camera = engine.CreateGameObject("Camera")->AddComponent<Camera>();
    }
    Engine engine;
    QualitySettings* quality = nullptr;
    Camera* camera = nullptr;
};

TEST_F(Quality, InstallsItselfInTheRenderer) {
    EXPECT_EQ(engine.Get<Renderer>()->frameEffects(), quality);
}

TEST_F(Quality, AntiAliasingRoundsDownToSupportedCounts) {
    // Counts between the supported ones fall to the lower one, as 3 does to 2; 8 is capped at 4,
    // and 1 and -1 mean off.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 2}, {4, 4}, {8, 4}, {-1, 0}};
    for (auto [asked, got] : cases) {
        quality->SetAntiAliasing(asked);
        EXPECT_EQ(quality->antiAliasing(), got) << asked;
        EXPECT_EQ(quality->BeginFrame(camera).msaaSamples, got);
    }
}

TEST_F(Quality, LevelsHaveNamesAndBringTheirAntiAliasing) {
    const int samples[] = {0, 0, 2, 2, 4, 4};
    for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
        quality->SetQualityLevel(level);
        EXPECT_EQ(quality->qualityLevel(), level);
        EXPECT_EQ(quality->antiAliasing(), samples[level]);
    }
    EXPECT_EQ(quality->qualityName(), "Ultra");
    // Levels out of range are clamped: 9 becomes 5 and -3 becomes 0.
    quality->SetQualityLevel(9);
    EXPECT_EQ(quality->qualityLevel(), 5);
    quality->SetQualityLevel(-3);
    EXPECT_EQ(quality->qualityName(), "Very Low");
    // An explicit count after the level wins, as the settings page expects.
    quality->SetQualityLevel(5);
    // Level 5 has just set 4 samples; in the opposite order the level would overwrite the explicit
    // count.
    quality->SetAntiAliasing(2);
    EXPECT_EQ(quality->antiAliasing(), 2);
}

TEST_F(Quality, TheFirstEnabledVolumeCounts) {
    EXPECT_EQ(quality->volume(), nullptr);
    auto* a = engine.CreateGameObject("Volume A")->AddComponent<PostProcessVolume>();
    auto* b = engine.CreateGameObject("Volume B")->AddComponent<PostProcessVolume>();
    EXPECT_EQ(quality->volume(), a);
    a->SetEnabled(false); // "post-processing volume disabled"
    EXPECT_EQ(quality->volume(), b);
    // An inactive object takes its volume out just as disabling the component does.
    b->gameObject().SetActive(false);
    EXPECT_EQ(quality->volume(), nullptr);
    a->SetEnabled(true);
    // Enabled again, the first volume takes precedence as before; it counts even though it has no
    // effect switched on.
    EXPECT_EQ(quality->volume(), a);
    EXPECT_FALSE(a->anyEffect());
    a->bloom.enabled = true;
    EXPECT_TRUE(a->anyEffect());
}

TEST_F(Quality, ScalerPicksItsFactorByCameraMotionAndScalesShadows) {
    EXPECT_FLOAT_EQ(quality->BeginFrame(camera).renderScale, 1);
    auto* scaler = engine.CreateGameObject("Scaler")->AddComponent<ResolutionScaler>();
    scaler->downsamplingFactor = 0.65f;
    scaler->staticDownsamplingFactor = 0.9f;
    quality->SetQualityLevel(3); // full shadow map

    FrameQuality moving = quality->BeginFrame(camera); // first frame: no earlier pose
    EXPECT_FLOAT_EQ(moving.renderScale, 0.65f);
    EXPECT_FLOAT_EQ(moving.shadowScale, 0.65f);
    EXPECT_FALSE(moving.nearestUpscale);
    // The camera has not moved since the last call, so the static factor applies.
    FrameQuality still = quality->BeginFrame(camera);
    EXPECT_FLOAT_EQ(still.renderScale, 0.9f);
    camera->transform().Translate({0, 0, 1});
    EXPECT_FLOAT_EQ(quality->BeginFrame(camera).renderScale, 0.65f);

    scaler->shadowManagement = false;
    scaler->method = ResolutionScaler::Method::Point;
    scaler->downsamplingFactor = scaler->staticDownsamplingFactor = 0.2f; // below the floor
    // The camera is at rest again, so this reads the static factor: 0.2 is raised to the minimum
    // of 0.5, while shadows stay at 1 because the scaler no longer manages them.
    FrameQuality q = quality->BeginFrame(camera);
    EXPECT_FLOAT_EQ(q.renderScale, ResolutionScaler::kMinFactor);
    EXPECT_FLOAT_EQ(q.shadowScale, 1);
    EXPECT_TRUE(q.nearestUpscale);
    EXPECT_FLOAT_EQ(quality->renderScale(), 0.5f);
}

} // namespace
