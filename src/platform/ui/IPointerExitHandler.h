#pragma once
#include "platform/ui/PointerEventData.h"

namespace bf {

// Called when a pointer leaves the object and all its children.
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};

} // namespace bf
