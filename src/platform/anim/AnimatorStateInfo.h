#pragma once
#include <cstdint>
#include <string_view>

#include "platform/anim/AnimatorController.h"

namespace bf {

// What Animator::GetCurrentAnimatorStateInfo reports about the state of one layer. A
// copy: it does not follow the animator afterwards.
struct AnimatorStateInfo {
    uint32_t shortNameHash = 0; // 0 when there is no such state (no controller, bad layer)
    // Cycles played: the fraction is the progress in the current cycle, the integer part
    // the cycles completed. A non-looping state keeps counting past 1 while it stays.
    float normalizedTime = 0;
    float length = 0;           // seconds of one cycle at speed 1
    float speed = 1;            // the state's speed, with its multiplier parameter
    bool loop = false;

    bool IsName(std::string_view name) const {
        return shortNameHash != 0 && shortNameHash == AnimatorController::StringToHash(name);
    }
};

} // namespace bf
