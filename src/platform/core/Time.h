#pragma once
#include <cstdint>
#include <functional>

namespace bf {

// A local wall-clock reading.
struct LocalTime {
    int year, month, day;      // month 1..12
    int hour, minute, second;
    int SecondsSinceMidnight() const { return hour * 3600 + minute * 60 + second; }
};

// The current engine's clock, read the way gameplay code reads it.
class Time {
public:
    static float deltaTime();          // fixedDeltaTime inside a physics step
    static float unscaledDeltaTime();  // not scaled, but clipped like deltaTime
    static float time();               // scaled seconds since start
    static float unscaledTime();       // sum of unscaledDeltaTime
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale); // 0 pauses every scaled timer and sequence;
                                           // negative or non-finite scales pause too
    static int64_t frameCount();
    static float timeSinceLevelLoad();
    static float realtimeSinceStartup(); // wall time, never scaled or clipped
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // The local date and time of day; tests may replace the clock.
    static LocalTime Now();
    static void SetClock(std::function<LocalTime()> clock); // empty restores the real one
};

} // namespace bf
