/*
 * Exercises audio playback from the component down to the mixed samples. The tests attach
 * constant-level clips to sources, change settings on the source or on the listener, and then
 * advance playback either by stepping the engine or by pulling blocks from the mixer. Because the
 * clips are flat, a sample of the mix is simply the sum of the gains in force. Volume and pause on
 * the listener belong to the current engine, so a test that changes them for several cases has to
 * put them back. The last test runs against a dummy device to check how far mixing may run ahead.
 */
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "support/LogCapture.h"

using namespace bf;

namespace {

// A clip holding one value throughout makes every gain readable straight off the mix.
std::shared_ptr<const AudioClip> Level(float value, float seconds) {
    return AudioClip::Create("level", std::vector<float>(static_cast<size_t>(seconds * AudioClip::kSampleRate), value));
}

// Largest magnitude in the buffer, so negative samples count too. An empty buffer gives 0, the
// same as silence.
float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float v : samples)
        peak = std::max(peak, std::abs(v));
    return peak;
}

class AudioFixture : public ::testing::Test {
protected:
    AudioFixture() : audio(engine.AddSubsystem<AudioSystem>(engine)) {}

    // Configured before it wakes, as a template would be, so it plays on awake.
    AudioSource* Source(std::shared_ptr<const AudioClip> clip, Vector3 at = {0, 0, 0}) {
        AudioSource* source = nullptr;
        engine.Construct([&] {
            GameObject* go = engine.CreateGameObject("Speaker");
            go->transform().SetPosition(at);
            source = go->AddComponent<AudioSource>();
            source->clip = std::move(clip);
        });
        return source;
    }
    // Pulls samples straight from the mixer without stepping a frame. This also moves the playing
    // voices on, so consecutive calls hear consecutive stretches of a clip.
    std::vector<float> Mix(size_t samples) {
        std::vector<float> out(samples);
        audio.Mix(out);
        return out;
    }

    // Must stay declared before `audio`: members are initialised in declaration order, and the
    // reference is obtained from this engine.
    Engine engine;
    AudioSystem& audio;
};

} // namespace

TEST_F(AudioFixture, HeadlessEngineHasNoDevice) { EXPECT_FALSE(audio.hasDevice()); }

TEST_F(AudioFixture, NonLoopingClipStopsPlayingAfterItsLength) {
    AudioSource* source = Source(Level(0.25f, 0.5f));
    EXPECT_TRUE(source->isPlaying()) << "plays on awake";
    engine.StepSeconds(0.45f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.45f, 0.01f);
    engine.StepSeconds(0.1f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(Peak(Mix(256)), 0);
}

TEST_F(AudioFixture, LoopingClipKeepsPlaying) {
    AudioSource* source = Source(Level(0.25f, 0.5f));
    source->loop = true;
    engine.StepSeconds(2.2f);
    EXPECT_TRUE(source->isPlaying());
    // 2.2 s into a 0.5 s loop is four full passes and 0.2 s of the fifth.
    EXPECT_NEAR(source->time(), 0.2f, 0.01f);
    EXPECT_NEAR(Mix(256)[100], 0.25f, 1e-5f);
}

TEST_F(AudioFixture, PlaybackFollowsRealTimeWhileTheGameIsPaused) {
    AudioSource* source = Source(Level(0.25f, 0.3f)); // a click on the pause panel
    Time::SetTimeScale(0);
    // 0.35 s of real time outlasts the 0.3 s clip although scaled time stands still, so a voice
    // driven by scaled time would still be playing here.
    engine.StepSeconds(0.35f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, SilencedSourcesMixToZero) {
    struct Case {
        const char* what;
        void (*silence)(AudioSource&);
        bool keepsMoving;
    };
    const Case cases[] = {
        {"muted", [](AudioSource& s) { s.mute = true; }, true},
        {"source volume 0", [](AudioSource& s) { s.volume = 0; }, true},
        {"master volume 0", [](AudioSource&) { AudioListener::SetVolume(0); }, true},
        {"listener paused", [](AudioSource&) { AudioListener::SetPause(true); }, false},
    };
    for (const Case& c : cases) {
        AudioSource* source = Source(Level(0.5f, 1));
        // A reading before silencing proves the source was audible, so the zero below is caused by
        // the setting under test.
        EXPECT_NEAR(Mix(256)[255], 0.5f, 1e-5f) << c.what;
        c.silence(*source);
        Mix(256); // the gain glides down over this block
        EXPECT_FLOAT_EQ(Peak(Mix(1024)), 0) << c.what;
        float at = source->time();
        Mix(4800);
        // Muted and zero-volume voices go on through their clip unheard, while pausing the
        // listener holds them where they are.
        EXPECT_EQ(source->time() > at, c.keepsMoving) << c.what;

        // The next round expects a lone source at full gain, so the listener settings are restored
        // and this source is removed from the mix.
        AudioListener::SetVolume(1);
        AudioListener::SetPause(false);
        engine.DestroyImmediate(&source->gameObject());
    }
}

TEST_F(AudioFixture, MasterVolumeScalesTheMixAndIsClamped) {
    Source(Level(0.5f, 1));
    AudioListener::SetVolume(0.5f);
    // The last sample of the block is read because a gain change is spread over a block. By then
    // 0.5 from the clip times 0.5 master gives 0.25.
    EXPECT_NEAR(Mix(512)[511], 0.25f, 1e-5f);
    AudioListener::SetVolume(3);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    AudioListener::SetVolume(-1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
}

TEST(AudioListenerVolume, IsPerEngineAndStartsAtOne) {
    Engine a;
    AudioListener::SetVolume(0.2f);
    // Constructing an engine makes it the current one, so the static listener calls now address
    // `b`, which has not seen the 0.2 set on `a`.
    Engine b; // now current
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    a.MakeCurrent();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.2f);
}

TEST_F(AudioFixture, OneShotsOverlapEachOtherAndTheMainVoice) {
    AudioSource* source = Source(Level(0.1f, 1));
    auto shot = Level(0.2f, 0.1f);
    source->PlayOneShot(shot);
    // A 0.1 s shot is 4800 samples long here, so 2400 leaves the first shot half its length to
    // overlap with the next two.
    Mix(2400); // the first shot is halfway through
    source->PlayOneShot(shot);
    source->PlayOneShot(shot, 0.5f);
    EXPECT_EQ(source->oneShotCount(), 3);
    // The main voice at 0.1, two shots at 0.2 and one at half volume add up to 0.6, which the mix
    // passes through unbent.
    EXPECT_NEAR(Mix(100)[50], 0.1f + 0.2f + 0.2f + 0.1f, 1e-5f);
    // The first shot has now been mixed for 2400 + 100 + 2400 = 4900 samples, past its 4800, while
    // the later two have only reached 2500.
    std::vector<float> later = Mix(2400);
    EXPECT_NEAR(later.back(), 0.1f + 0.2f + 0.1f, 1e-5f) << "the first shot has ended";
    EXPECT_EQ(source->oneShotCount(), 2);
    EXPECT_TRUE(source->isPlaying()) << "the main voice carries on";

    // Stop ends the one-shots along with the main voice, unlike the natural end of a shot, which
    // leaves the others alone.
    source->Stop();
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, OneShotsDoNotTouchTheMainVoice) {
    // Without a clip there is nothing to play on awake, so isPlaying would turn true here only if
    // a one-shot wrongly counted as the main voice.
    AudioSource* source = Source(nullptr);
    source->PlayOneShot(Level(0.2f, 0.1f));
    EXPECT_FALSE(source->isPlaying());
    engine.StepSeconds(0.15f);
    EXPECT_EQ(source->oneShotCount(), 0);
}

TEST_F(AudioFixture, LoudMixesBendBelowFullScale) {
    AudioSource* source = Source(nullptr);
    for (int i = 0; i < 8; ++i)
        source->PlayOneShot(Level(0.5f, 0.1f));
    // Eight shots at 0.5 sum to 4.0. The mix has to come out close to full scale without passing
    // it, so the limit is a bend rather than an overall turn-down.
    float peak = Peak(Mix(256));
    EXPECT_GT(peak, 0.95f);
    EXPECT_LE(peak, 1.0f);
}

TEST_F(AudioFixture, SpatialSourcesFadeWithDistanceToTheListener) {
    GameObject* ears = engine.CreateGameObject("Camera");
    ears->AddComponent<AudioListener>();
    AudioSource* source = Source(Level(0.5f, 1), {0, 0, 10});
    source->loop = true;
    struct Case {
        float blend;
        Vector3 listenerAt;
        float expected;
    };
    // With the source at z 10, gain is minDistance over distance: 0.5 * 1/10 = 0.05. A blend of
    // 0.5 averages that with the 2D level, (0.5 + 0.05) / 2 = 0.275. In the last row the distance
    // of 990 is held at 500, giving 0.5 / 500 = 0.001.
    const Case cases[] = {
        {0, {0, 0, 0}, 0.5f},       // 2D: distance does not matter
        {1, {0, 0, 0}, 0.05f},      // minDistance 1 / distance 10
        {0.5f, {0, 0, 0}, 0.275f},  // halfway between the two
        {1, {0, 0, 9.5f}, 0.5f},    // within minDistance
        {1, {0, 0, 1000}, 0.001f},  // no quieter than at maxDistance 500
    };
    for (const Case& c : cases) {
        source->spatialBlend = c.blend;
        ears->transform().SetPosition(c.listenerAt);
        // Only the final sample is compared, since the gain is still gliding from the previous
        // case earlier in the block.
        EXPECT_NEAR(Mix(1024).back(), c.expected, 1e-4f) << "blend " << c.blend << " at z " << c.listenerAt.z;
    }
}

TEST_F(AudioFixture, PauseHoldsThePlacePlayRestarts) {
    AudioSource* source = Source(Level(0.5f, 1));
    engine.StepSeconds(0.2f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    float at = source->time();
    engine.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(source->time(), at);
    EXPECT_FLOAT_EQ(Peak(Mix(256)), 0);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    engine.StepSeconds(0.1f);
    EXPECT_NEAR(source->time(), at + 0.1f, 0.01f);
    // Play on a voice that is already playing starts it over, where UnPause above went on from the
    // held position.
    source->Play();
    EXPECT_FLOAT_EQ(source->time(), 0);
}

TEST_F(AudioFixture, DisablingStopsAndEnablingPlaysOnAwakeAgain) {
    AudioSource* source = Source(Level(0.5f, 1));
    source->PlayOneShot(Level(0.5f, 1));
    engine.StepSeconds(0.2f);
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_FLOAT_EQ(Peak(Mix(256)), 0);

    // Reactivation counts as waking again for playOnAwake: the main voice starts from 0 rather
    // than from the 0.2 s it had reached.
    source->gameObject().SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0);

    // With the flag off, the same disable and enable cycle must leave the source silent.
    source->playOnAwake = false;
    source->SetEnabled(false);
    source->SetEnabled(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, PitchChangesTheRate) {
    AudioSource* source = Source(Level(0.5f, 1));
    source->pitch = 2;
    engine.StepSeconds(0.25f);
    // At double pitch 0.25 s of real time covers 0.5 s of the clip, because time() is a position
    // in the clip and not the time elapsed.
    EXPECT_NEAR(source->time(), 0.5f, 0.01f);
    source->pitch = 0;
    float at = source->time();
    EXPECT_FLOAT_EQ(Peak(Mix(512)), 0) << "a held voice is silent";
    EXPECT_FLOAT_EQ(source->time(), at);
}

TEST_F(AudioFixture, NaNSettingsSilenceTheSourceWithoutPoisoningTheMix) {
    // A listener is present so that the spatial source below has a distance to work with and its
    // NaN blend and minDistance can reach the gain.
    engine.CreateGameObject("Camera")->AddComponent<AudioListener>();
    Source(Level(0.25f, 1)); // a healthy neighbour
    Source(Level(0.5f, 1))->volume = NAN;
    Source(Level(0.5f, 1))->pitch = NAN;
    AudioSource* spatial = Source(Level(0.5f, 1), {0, 0, 5});
    spatial->spatialBlend = NAN;
    spatial->minDistance = NAN;
    Source(nullptr)->PlayOneShot(Level(0.5f, 1), NAN);
    std::vector<float> out = Mix(512);
    // NaN spreads through any sum, so a single bad contribution would show in the output. Exactly
    // 0.25 means the neighbour is heard alone.
    for (float v : out)
        ASSERT_FLOAT_EQ(v, 0.25f);
}

TEST_F(AudioFixture, PlayWithoutAClipWarnsAndDoesNothing) {
    test::LogCapture log;
    AudioSource* source = Source(nullptr);
    source->Play();
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    std::string text = log.Text();
    EXPECT_NE(text.find("set `clip` first"), std::string::npos) << text;
    // The first and last occurrence being the same place means the message was logged once for two
    // calls to Play.
    EXPECT_EQ(text.find("set `clip` first"), text.rfind("set `clip` first"));
}

TEST(AudioSystemSetup, SourceWithoutSystemSaysHowToAddOne) {
    test::LogCapture log;
    Engine engine;
    engine.CreateGameObject("A")->AddComponent<AudioSource>();
    engine.CreateGameObject("B")->AddComponent<AudioSource>();
    std::string text = log.Text();
    EXPECT_NE(text.find("AddSubsystem<AudioSystem>"), std::string::npos) << text;
    // Two sources lack the system, yet the hint appears a single time.
    EXPECT_EQ(text.find("AddSubsystem<AudioSystem>"), text.rfind("AddSubsystem<AudioSystem>"));
}

TEST(AudioDevice, MixRunsJustAheadOfTheDevice) {
    // SDL's dummy driver consumes samples in real time like a sound card, on any machine.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine engine(EngineOptions{.seed = 1, .headless = false});
    AudioSystem& audio = engine.AddSubsystem<AudioSystem>(engine);
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(audio.hasDevice());
    AudioSource* source = engine.CreateGameObject("Speaker")->AddComponent<AudioSource>();
    // Ten seconds is far longer than the test runs, so the position cannot reach the end of the
    // clip and the upper bound below stays meaningful.
    source->clip = Level(0.5f, 10);
    source->Play();

    auto start = std::chrono::steady_clock::now();
    engine.StepFrames(1);
    // Slightly under the 0.05 s queue depth used in the bound below, to leave room for rounding to
    // whole samples.
    EXPECT_GE(source->time(), 0.049f) << "the first frame fills the queue";
    engine.StepFrames(20); // far faster than real time
    float elapsed = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    // Never more ahead than the queue's depth plus what the device took meanwhile.
    EXPECT_LE(source->time(), 0.05f + elapsed + 0.02f);
}
