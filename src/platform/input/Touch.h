#pragma once
#include "platform/core/Math.h"

namespace bf {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Positions are screen pixels, origin bottom-left.
// A touch that ends stays listed for that one frame with phase Ended or Canceled.
struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0}; // moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

} // namespace bf
