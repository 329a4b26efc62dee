/*
 * Forwards a pointer click to onClick only while IsInteractable() holds.
 */
#include "platform/ui/Button.h"

namespace bf {

void Button::OnPointerClick(const PointerEventData& /*eventData*/) {
    if (IsInteractable())
        onClick.Invoke();
}

} // namespace bf
