/*
 * Flips a stored flag on a click and notifies listeners when it really changes; the mark follows
 * at the next layout pass, not at once.
 */
#include "platform/ui/Toggle.h"

namespace bf {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_)
        return;
    isOn_ = on;
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) { isOn_ = on; }

void Toggle::OnPointerClick(const PointerEventData& /*eventData*/) {
    if (IsInteractable())
        SetIsOn(!isOn_);
}

void Toggle::OnLayout(bool groupsAllowInteraction) {
    Selectable::OnLayout(groupsAllowInteraction);
    if (Graphic* mark = graphic.Get(); mark && mark->enabled() != isOn_)
        mark->SetEnabled(isOn_);
}

} // namespace bf
