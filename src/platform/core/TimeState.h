#pragma once
#include <cstdint>

namespace bf {

// Frame times and timer lengths are floats summed into doubles: a timer (a wait, a
// delayed destruction) that comes within this of its end is over, instead of losing a
// whole frame to rounding.
inline constexpr double kTimerSlack = 1e-6;

// The clock of one engine. Scaled values stop while timeScale is 0.
struct TimeState {
    double time = 0;              // scaled seconds since start
    double unscaledTime = 0;
    double fixedTime = 0;         // scaled time of the last physics step
    double sceneLoadTime = 0;     // `time` at the last single scene load
    double realtimeSinceStartup = 0;
    float deltaTime = 0;          // scaled, of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f; // longer frames are clipped to this
    int64_t frameCount = 0;
    int targetFrameRate = 120;
    bool inFixedStep = false;     // Time::deltaTime() reads fixedDeltaTime while true
};

} // namespace bf
