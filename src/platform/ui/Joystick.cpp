/*
 * Converts a held pointer's position into a stick value and a handle position. A press stores the
 * pointer's id, drags and releases from other pointers are ignored, and Release clears the value,
 * the handle and the id together, also when the component is disabled.
 */
#include "platform/ui/Joystick.h"

#include "platform/ui/RectTransform.h"

namespace bf {

void Joystick::OnPointerDown(const PointerEventData& e) {
    if (isPressed())
        return;
    pointer_ = e.pointerId;
    Follow(e.position);
}

void Joystick::OnDrag(const PointerEventData& e) {
    if (e.pointerId == pointer_)
        Follow(e.position);
}

void Joystick::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId == pointer_)
        Release();
}

void Joystick::OnDisable() { Release(); }

void Joystick::Follow(Vector2 screenPosition) {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt)
        return;
    const Rect local = rt->rect();
    const Rect screen = rt->worldRect();
    const float radius = 0.5f * std::min(local.width(), local.height());
    if (radius <= 0)
        return;
    // Screen pixels per unit of the stick's own space.
    const Vector2 unit = screen.size() / local.size();
    // A radius of 50 at 2 screen pixels per unit spans 100 pixels, so a pointer 60 pixels right of
    // the centre gives x = 0.6.
    Vector2 v = (screenPosition - screen.center()) / (unit * radius);
    if (axisOptions == AxisOptions::Horizontal)
        v.y = 0;
    if (axisOptions == AxisOptions::Vertical)
        v.x = 0;
    // Measured after the unused axis is zeroed, so movement along that axis counts towards neither
    // the cap nor the dead zone.
    const float length = glm::length(v);
    if (length > 1)
        v /= length;
    // The dead zone affects only the value; the handle still follows the pointer inside it.
    value_ = length < deadZone ? Vector2(0, 0) : v;
    if (RectTransform* h = handle.Get())
        h->anchoredPosition = v * radius * handleRange;
}

void Joystick::Release() {
    pointer_ = kNoPointer;
    value_ = {0, 0};
    if (RectTransform* h = handle.Get())
        h->anchoredPosition = {0, 0};
}

} // namespace bf
