#pragma once
#include "platform/ui/PointerEventData.h"

namespace bf {

// Called when a pointer is released over the object it went down on.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

} // namespace bf
