#pragma once
#include "platform/ui/PointerEventData.h"

namespace bf {

// Called on every move of the pointer dragging the object.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
    // False starts the drag on the first move, for widgets that follow the pointer at
    // once (sticks, sliders); true waits for the event system's drag threshold.
    virtual bool useDragThreshold() const { return true; }
};

} // namespace bf
