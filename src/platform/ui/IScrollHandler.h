#pragma once
#include "platform/ui/PointerEventData.h"

namespace bf {

// Called when the mouse wheel turns over the object; `scrollDelta` is in wheel notches
// (y positive away from the user).
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& eventData) = 0;
};

} // namespace bf
