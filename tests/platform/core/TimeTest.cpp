// The engine clock: frame and physics-step time, the time scale, clipping of long frames,
// and the local time of day.
#include <cmath>
#include <ctime>
#include <limits>

#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/core/Time.h"

namespace bf::test {
namespace {

// Counts physics steps and records what Time reads inside them.
class StepCounter : public Component {
public:
    int steps = 0;
    float deltaInStep = 0;
    float timeInStep = 0;
    // Each step overwrites the readings, so after a frame they hold what its last step saw.
    void FixedUpdate() override {
        ++steps;
        deltaInStep = Time::deltaTime();
        timeInStep = Time::time();
    }
};

TEST(Time, PhysicsStepsCatchUpWithScaledTime) {
    struct Case {
        const char* name;
        float timeScale;
        std::vector<float> frames;
        std::vector<int> steps; // physics steps in each frame
    };
    // Time too short for a step is carried over: 0.05 s holds two 0.02 s steps and leaves 0.01 s,
    // so the next frame has 0.06 s to spend and runs three. The clipped frame gives 0.333 / 0.02 =
    // 16 steps and leaves about 0.013 s, which the next 0.02 s raises to 0.033 s, enough for one
    // step.
    const Case cases[] = {
        {"0.05 s frames alternate 2 and 3 steps", 1, {0.05f, 0.05f, 0.05f, 0.05f}, {2, 3, 2, 3}},
        {"one step per 0.02 s frame", 1, {0.02f, 0.02f, 0.02f}, {1, 1, 1}},
        {"short frames skip steps", 1, {0.01f, 0.01f, 0.01f, 0.01f}, {0, 1, 0, 1}},
        {"a long frame is clipped to a third of a second", 1, {2.0f, 0.02f}, {16, 1}},
        {"half speed halves the steps", 0.5f, {0.04f, 0.04f, 0.04f}, {1, 1, 1}},
        {"paused: no steps", 0, {0.05f, 0.05f}, {0, 0}},
        {"120 Hz frames", 1, std::vector<float>(12, 1.0f / 120.0f), {0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps one case's leftover time out of the next one's counts.
        Engine engine;
        auto* counter = engine.CreateGameObject("counter")->AddComponent<StepCounter>();
        engine.time().timeScale = c.timeScale;
        std::vector<int> steps;
        for (float frame : c.frames) {
            int before = counter->steps;
            engine.Frame(frame);
            steps.push_back(counter->steps - before);
        }
        EXPECT_EQ(steps, c.steps) << c.name;
        // The paused case runs no step, so its readings are still the initial zeros.
        if (counter->steps > 0) {
            EXPECT_FLOAT_EQ(counter->deltaInStep, 0.02f) << c.name;
            // Inside a step the clock shows the step's time, not the frame's: the clipped case
            // ends after 17 steps at 0.34 s, while its frames add up to about 0.353 s.
            EXPECT_NEAR(counter->timeInStep, 0.02f * counter->steps, 1e-5f) << c.name;
        }
    }
}

TEST(Time, FrameClockReadings) {
    Engine engine;
    EXPECT_EQ(Time::frameCount(), 0);
    engine.Frame(0.05f);
    engine.Frame(0.05f);
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::time(), 0.1f);

    Time::SetTimeScale(0.5f);
    // Scaled time grows by 0.1 * 0.5 = 0.05 to 0.15, unscaled time by the full 0.1 to 0.2.
    engine.Frame(0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::time(), 0.15f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.2f);

    for (float bad : {-3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Time::SetTimeScale(bad);
        EXPECT_EQ(Time::timeScale(), 0.0f) << bad << " pauses";
    }
    Time::SetTimeScale(1);
    engine.Frame(5.0f);
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 3.0f, 1e-6f) << "long frames are clipped";
    // The full 5 s are added to the 0.2 s of the earlier frames.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 5.2f, 1e-5f) << "the wall clock is not";

    // Nonsense from a broken clock counts as an empty frame.
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        float before = Time::time();
        engine.Frame(bad);
        EXPECT_TRUE(std::isfinite(Time::time())) << bad;
        EXPECT_TRUE(std::isfinite(Time::realtimeSinceStartup())) << bad;
        EXPECT_LE(Time::time(), before + 1.0f / 3.0f) << bad;
    }
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST(Time, StepSecondsRunsWholeFrames) {
    Engine engine;
    engine.StepSeconds(1.0f, 0.02f);
    EXPECT_EQ(Time::frameCount(), 50);
    engine.StepFrames(3);
    EXPECT_EQ(Time::frameCount(), 53);
    // StepFrames without a frame length uses 1/120 s, so three frames add 0.025 s.
    EXPECT_NEAR(Time::time(), 1.0f + 3.0f / 120.0f, 1e-5f);
}

TEST(Time, LocalTimeOfDayComesFromTheEnginesClock) {
    Engine real;
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    LocalTime t = Time::Now();
    EXPECT_EQ(t.year, tm.tm_year + 1900);
    EXPECT_GE(t.month, 1);
    EXPECT_LE(t.month, 12);
    // The system clock is read twice, a moment apart, hence the few seconds of tolerance.
    EXPECT_NEAR(t.SecondsSinceMidnight(), tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec, 5);

    // The newest engine is the one the static Time calls reach, so SetClock below changes this one
    // and leaves the first alone.
    Engine fake;
    Time::SetClock([] { return LocalTime{2024, 2, 29, 23, 59, 30}; });
    // 23 * 3600 + 59 * 60 + 30 = 86370.
    EXPECT_EQ(Time::Now().SecondsSinceMidnight(), 86370);
    EXPECT_EQ(Time::Now().day, 29);
    {
        EngineScope other(real);
        EXPECT_EQ(Time::Now().year, tm.tm_year + 1900) << "the fake clock belongs to one engine";
    }
    // An empty function brings the system's clock back.
    Time::SetClock({});
    EXPECT_EQ(Time::Now().year, tm.tm_year + 1900);
}

} // namespace
} // namespace bf::test
