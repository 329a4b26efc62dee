#pragma once
#include "platform/ui/PointerEventData.h"

namespace bf {

// Called when the pointer that went down on the object is released, wherever it is.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

} // namespace bf
