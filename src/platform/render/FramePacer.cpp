#include "platform/render/FramePacer.h"

#include <thread>

namespace bf {

FramePacer::FramePacer() : last_(Clock::now()), deadline_(last_) {}

float FramePacer::Tick(int targetFrameRate) {
    if (targetFrameRate > 0) {
        auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
        deadline_ += period;
        Clock::time_point now = Clock::now();
        // A frame that ran long resets the schedule instead of rushing the next ones.
        if (deadline_ < now - period)
            deadline_ = now;
        std::this_thread::sleep_until(deadline_);
    }
    Clock::time_point now = Clock::now();
    float delta = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    return delta;
}

} // namespace bf
