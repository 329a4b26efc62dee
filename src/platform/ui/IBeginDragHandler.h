#pragma once
#include "platform/ui/PointerEventData.h"

namespace bf {

// Called when a pressed pointer first moves farther than the drag threshold.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

} // namespace bf
