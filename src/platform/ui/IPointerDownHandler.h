#pragma once
#include "platform/ui/PointerEventData.h"

namespace bf {

// Called when a pointer goes down over the object or a child.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

} // namespace bf
