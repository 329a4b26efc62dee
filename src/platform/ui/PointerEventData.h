#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {

// Pointer ids: touches use their finger id (0 and up), the mouse this one, and the
// desktop adapter's virtual pointers start at kVirtualPointerBase.
inline constexpr int kMousePointerId = -1;
inline constexpr int kVirtualPointerBase = 1000;

// One pointer as the event system tracks it between its press and release. Handlers
// receive it for the event at hand; positions are screen pixels, origin bottom-left.
struct PointerEventData {
    int pointerId = kMousePointerId;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};          // since this pointer's previous event
    Vector2 pressPosition{0, 0};
    Vector2 scrollDelta{0, 0};    // the wheel's turn, on scroll events only
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false; // cleared when a drag takes the press away
    Ref<GameObject> pointerEnter;  // the object under the pointer (the raycast hit)
    Ref<GameObject> pointerPress;  // the object that took the press
    Ref<GameObject> pointerDrag;   // the object that takes its drags
};

} // namespace bf
