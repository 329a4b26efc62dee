/*
 * Moves the copy with the pointer; BeginDrag has to come first, since Drag adds the offset it
 * recorded.
 */
#include "menu/UIDrag.h"

#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "profile/ControlLayout.h"

namespace bf {

void UIDrag::BeginDrag(const PointerEventData& eventData) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt)
        return;
    const Vector2 at = rt->position();
    // An object at x 300 grabbed at 280 gives 20; a pointer at 350 then puts it at 370.
    OffsetX = at.x - eventData.position.x;
    OffsetY = at.y - eventData.position.y;
}

void UIDrag::Drag(const PointerEventData& eventData) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt)
        return;
    rt->SetPosition(eventData.position + Vector2(OffsetX, OffsetY));
    ControlLayout::SetCurrent(static_cast<int>(type), rt->anchoredPosition);
}

} // namespace bf
