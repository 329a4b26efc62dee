#pragma once
#include "platform/ui/PointerEventData.h"

namespace bf {

// Called when a pointer moves over the object or a child.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};

} // namespace bf
