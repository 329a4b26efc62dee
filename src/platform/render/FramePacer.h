#pragma once
#include <chrono>

namespace bf {

// Paces the game loop, since the window never waits for the display:
//
//     FramePacer pacer;
//     while (!engine.quitRequested()) {
//         engine.Frame(pacer.Tick(engine.time().targetFrameRate));
//     }
//
// Tick() sleeps out the rest of the frame for the target rate and returns the seconds
// since the previous Tick (the frame's real delta). A target of 0 or less does not wait.
class FramePacer {
public:
    FramePacer();
    float Tick(int targetFrameRate);

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point last_, deadline_;
};

} // namespace bf
