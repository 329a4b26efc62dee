/*
 * Maps pointer positions to a slider's value and the value back to the look of its parts. A press
 * or drag becomes a fraction of the slide area, which SetValue turns into a stored value and
 * announces. Each layout pass then derives the fraction from the stored value and writes it into
 * the anchors of fill and handle, so these move at the next layout, not when the value is set.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/ui/RectTransform.h"

namespace bf {

float Slider::Constrain(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    // Compared after constraining, so a drag within one whole number, say 3.2 to 3.4, notifies
    // nobody.
    v = Constrain(v);
    if (v == value_)
        return;
    // Stored before the call, so listeners that read value() see the new one.
    value_ = v;
    onValueChanged.Invoke(v);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Constrain(v); }

float Slider::normalizedValue() const {
    return minValue == maxValue ? 0.0f : Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(minValue, maxValue, n)); }

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable())
        FollowPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable())
        FollowPointer(e.position);
}

void Slider::FollowPointer(Vector2 screen) {
    const RectTransform* area = GetComponent<RectTransform>();
    // The parent is measured because the parts themselves move with the value.
    for (const Ref<RectTransform>* part : {&handleRect, &fillRect})
        if (const RectTransform* rt = part->Get(); rt && rt->transform().parent())
            if (auto* parent = rt->transform().parent()->gameObject().GetComponent<RectTransform>()) {
                area = parent;
                break;
            }
    if (!area)
        return;
    const Rect r = area->worldRect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (r.size()[axis] <= 0)
        return;
    float n = (screen[axis] - r.min[axis]) / r.size()[axis];
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom)
        n = 1.0f - n;
    SetNormalizedValue(Mathf::Clamp01(n));
}

void Slider::OnLayout(bool groupsAllowInteraction) {
    Selectable::OnLayout(groupsAllowInteraction);
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        // Reversed at n = 0.3, the fill spans 0.7 to 1.
        fill->anchorMin[axis] = reversed ? 1.0f - n : 0.0f;
        fill->anchorMax[axis] = reversed ? 1.0f : n;
    }
    if (RectTransform* handle = handleRect.Get())
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1.0f - n : n;
}

} // namespace bf
