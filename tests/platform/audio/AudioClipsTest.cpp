/*
 * Checks the built-in library of synthesised clips and the route that builds a clip from raw
 * samples. One test walks a table of names and lengths and measures each waveform for loudness,
 * peak and its two end points. The others cover a name that is not in the library and samples that
 * need repair. Warnings are read back through a log capture, which has to exist before the call it
 * observes.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/audio/AudioClips.h"
#include "support/LogCapture.h"

using namespace bf;

TEST(AudioClips, EverySynthesisedClipHasItsLengthAndIsCleanlyAudible) {
    struct Case {
        const char* name;
        float seconds;
    };
    const Case cases[] = {
        {"click", 0.06f},          {"click_wrong", 0.24f},     {"shot", 0.35f},
        {"shot_shotgun", 0.55f},   {"shot_sniper", 0.8f},      {"shot_launcher", 0.45f},
        {"reload", 1.0f},          {"reload_shotgun", 1.2f},   {"reload_sniper", 0.9f},
        {"reload_launcher", 1.1f}, {"footsteps_walk", 1.0f},   {"footsteps_run", 0.6f},
        {"jump", 0.3f},            {"explosion", 2.0f},        {"zombie_growl", 1.3f},
        {"coin", 0.55f},           {"hit", 0.12f},
    };
    const AudioClips& clips = AudioClips::Builtin();
    // Comparing counts catches a clip added to the library without a row here, as the loop below
    // visits only the names in the table.
    EXPECT_EQ(clips.all().size(), std::size(cases));
    for (const Case& c : cases) {
        auto clip = clips.Get(c.name);
        ASSERT_TRUE(clip) << c.name;
        EXPECT_EQ(clip->name(), c.name);
        // One sample of tolerance, because a length in seconds need not be a whole number of
        // samples.
        EXPECT_NEAR(clip->length(), c.seconds, 1.0f / AudioClip::kSampleRate) << c.name;

        double energy = 0;
        float peak = 0;
        for (float v : clip->samples()) {
            ASSERT_TRUE(std::isfinite(v)) << c.name;
            energy += static_cast<double>(v) * v;
            peak = std::max(peak, std::abs(v));
        }
        double rms = std::sqrt(energy / clip->sampleCount());
        EXPECT_GT(rms, 0.01) << c.name << " is close to silent";
        EXPECT_GE(peak, 0.4f) << c.name;
        EXPECT_LE(peak, 0.95f) << c.name << " leaves no headroom";
        // Starting and ending at rest: no click at either end, and loops join seamlessly.
        EXPECT_FLOAT_EQ(clip->samples().front(), 0) << c.name;
        EXPECT_LT(std::abs(clip->samples().back()), 1e-3f) << c.name;
    }
}

TEST(AudioClips, UnknownNameIsNullWithAWarning) {
    test::LogCapture log;
    EXPECT_EQ(AudioClips::Builtin().Get("gunshot"), nullptr);
    EXPECT_NE(log.Text().find("no clip named 'gunshot'"), std::string::npos) << log.Text();
}

TEST(AudioClip, BuiltFromSamplesKeepsThemAndRepairsBadOnes) {
    test::LogCapture log;
    auto clip = AudioClip::Create("custom", {0.0f, 0.5f, NAN, 2.0f, -0.25f, INFINITY});
    ASSERT_EQ(clip->sampleCount(), 6);
    // NAN and INFINITY become 0 and 2.0 is clamped to 1. Only the two non-finite samples count
    // towards the warning checked below, not the clamped one.
    const float expected[] = {0.0f, 0.5f, 0.0f, 1.0f, -0.25f, 0.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(clip->samples()[i], expected[i]) << i;
    EXPECT_FLOAT_EQ(clip->length(), 6.0f / AudioClip::kSampleRate);
    EXPECT_NE(log.Text().find("2 samples were not finite"), std::string::npos) << log.Text();
}
