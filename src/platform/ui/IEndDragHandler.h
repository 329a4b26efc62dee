#pragma once
#include "platform/ui/PointerEventData.h"

namespace bf {

// Called when the pointer dragging the object is released.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

} // namespace bf
