/*
 * Reads the clock of whichever engine is current, so the same call can give different answers in
 * two engines. The setters write to that engine's state too, and none of these functions moves
 * time forward.
 */
#include "platform/core/Time.h"

#include <cmath>
#include <ctime>

#include "platform/core/Engine.h"

namespace bf {

namespace {
TimeState& T() { return Engine::Current().time(); }
// Per-engine so that two peers in one test can sit in different time zones.
int clockKey;
}

float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
float Time::timeScale() { return T().timeScale; }
// The finite test also catches NaN, so NaN, infinity and -1 all become 0.
void Time::SetTimeScale(float scale) { T().timeScale = std::isfinite(scale) && scale > 0 ? scale : 0; }
int64_t Time::frameCount() { return T().frameCount; }
float Time::timeSinceLevelLoad() { return static_cast<float>(T().time - T().sceneLoadTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtimeSinceStartup); }
int Time::targetFrameRate() { return T().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { T().targetFrameRate = fps; }

LocalTime Time::Now() {
    // The address of clockKey picks the slot; a slot never set holds an empty function, so the
    // system clock answers.
    auto& clock = Engine::Current().Static<std::function<LocalTime()>>(&clockKey);
    if (clock)
        return clock();
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm counts years from 1900 and months from 0: 124 and 2 become 2024 and 3.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void Time::SetClock(std::function<LocalTime()> clock) {
    Engine::Current().Static<std::function<LocalTime()>>(&clockKey) = std::move(clock);
}

} // namespace bf
