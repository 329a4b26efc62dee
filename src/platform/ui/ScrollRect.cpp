/*
 * Scrolls by changing the content's anchoredPosition, whether for a drag, the wheel, a fling or a
 * normalised position. These all go through MoveTo, which applies the move and then corrects it
 * against the viewport. During a drag LateUpdate measures the speed from one frame to the next,
 * and after the release it uses that speed for the fling. Rects are compared in canvas space while
 * positions are in content units, with PixelsPerUnit converting between them.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace bf {

RectTransform* ScrollRect::View() const {
    return viewport ? viewport.Get() : gameObject().GetComponent<RectTransform>();
}

Vector2 ScrollRect::PixelsPerUnit() const {
    // Reads content without a check, so callers test it first.
    const Vector2 scale = glm::abs(RectTransform::PlacementOf(content->gameObject()).scale);
    // A scale of zero becomes 1, since callers divide by the result.
    return {scale.x > 0 ? scale.x : 1, scale.y > 0 ? scale.y : 1};
}

Vector2 ScrollRect::Travel() const {
    RectTransform* view = View();
    if (!content || !view)
        return {0, 0};
    return glm::max(content->worldRect().size() - view->worldRect().size(), Vector2(0, 0));
}

Vector2 ScrollRect::MoveTo(Vector2 anchored) {
    RectTransform* view = View();
    if (!content || !view)
        return {0, 0};
    // The wanted position is written first, out of bounds or not, because worldRect below is
    // computed from it.
    if (horizontal)
        content->anchoredPosition.x = anchored.x;
    if (vertical)
        content->anchoredPosition.y = anchored.y;
    const Rect c = content->worldRect(), v = view->worldRect();
    Vector2 fix{0, 0}; // screen pixels
    if (horizontal) {
        // With a viewport from 0 to 100, a content at 10 to 310 leaves a gap at the start and gets
        // -10; one at -250 to 50 gets +50 from the other branch.
        if (c.width() <= v.width() || c.min.x > v.min.x)
            fix.x = v.min.x - c.min.x; // the start edge stays at the viewport's
        else if (c.max.x < v.max.x)
            fix.x = v.max.x - c.max.x;
    }
    if (vertical) {
        // Y points up, so the start of a vertical list is max.y, and a content that fits is held
        // there.
        if (c.height() <= v.height() || c.max.y < v.max.y)
            fix.y = v.max.y - c.max.y; // the top edge stays at the viewport's
        else if (c.min.y > v.min.y)
            fix.y = v.min.y - c.min.y;
    }
    const Vector2 units = fix / PixelsPerUnit();
    content->anchoredPosition += units;
    return units;
}

Vector2 ScrollRect::normalizedPosition() const {
    RectTransform* view = View();
    if (!content || !view)
        return {0, 1};
    const Rect c = content->worldRect(), v = view->worldRect();
    const Vector2 travel = Travel();
    // With a viewport from 0 to 100 and a content from -200 to 100, travel is 200 and the result
    // is 200 / 200 = 1, the top.
    return {travel.x > 0 ? (v.min.x - c.min.x) / travel.x : 0, travel.y > 0 ? (v.min.y - c.min.y) / travel.y : 1};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    RectTransform* view = View();
    if (!content || !view)
        return;
    const Rect c = content->worldRect(), v = view->worldRect();
    const Vector2 travel = Travel();
    // The inverse of normalizedPosition: where the content's lower left corner has to be.
    const Vector2 target = v.min - glm::clamp(position, Vector2(0, 0), Vector2(1, 1)) * travel;
    MoveTo(content->anchoredPosition + (target - c.min) / PixelsPerUnit());
    velocity_ = {0, 0};
    lastPosition_ = content->anchoredPosition;
}

void ScrollRect::OnBeginDrag(const PointerEventData& eventData) {
    if (!content)
        return;
    dragging_ = true;
    velocity_ = {0, 0};
    // From where the finger went down, so the list follows it exactly, threshold included.
    pointerStart_ = eventData.pressPosition;
    contentStart_ = content->anchoredPosition;
    lastPosition_ = contentStart_;
}

void ScrollRect::OnDrag(const PointerEventData& eventData) {
    if (!dragging_ || !content)
        return;
    // Measured from the start of the drag, not added up event by event. A finger that overshoots
    // the end by 50 pixels must come back those 50 before the content moves again.
    MoveTo(contentStart_ + (eventData.position - pointerStart_) / PixelsPerUnit());
    moved_ = true;
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(const PointerEventData& eventData) {
    if (!content)
        return;
    // The wheel turned away from the user shows what lies above (or before).
    const Vector2 notches = eventData.scrollDelta;
    // One notch of +1 lowers a vertical list by scrollSensitivity units, showing what is above. A
    // list that is not vertical takes the same wheel axis for sideways movement.
    Vector2 by{0, 0};
    if (vertical) {
        by.y = -notches.y;
        by.x = -notches.x;
    } else {
        by.x = notches.y - notches.x;
    }
    velocity_ = {0, 0};
    MoveTo(content->anchoredPosition + by * scrollSensitivity);
    lastPosition_ = content->anchoredPosition;
}

void ScrollRect::LateUpdate() {
    if (!content)
        return;
    const float dt = Time::unscaledDeltaTime();
    const Vector2 position = content->anchoredPosition;
    // moved_ covers a drag that moved and ended between two LateUpdates, whose speed would
    // otherwise be lost. The blend weight is dt * 10, so a frame of 0.1 seconds or longer replaces
    // the old speed completely.
    if (dragging_ || moved_) {
        // The speed of the last frames, so that a release after a pause flies nowhere.
        if (dt > 0)
            velocity_ = glm::mix(velocity_, (position - lastPosition_) / dt, std::min(1.0f, dt * 10));
    } else if (inertia && velocity_ != Vector2(0, 0) && dt > 0) {
        // Raising the rate to dt makes the slowdown independent of the frame rate: two half-second
        // steps leave the same share as one full second.
        velocity_ *= std::pow(decelerationRate, dt);
        // The decay alone would only approach zero, so the fling ends below one unit per second.
        if (glm::length(velocity_) < 1)
            velocity_ = {0, 0};
        // A correction on an axis means that the content hit its end there, so only that axis
        // stops.
        const Vector2 stopped = MoveTo(position + velocity_ * dt);
        if (stopped.x != 0)
            velocity_.x = 0;
        if (stopped.y != 0)
            velocity_.y = 0;
    } else {
        velocity_ = {0, 0};
    }
    moved_ = false;
    lastPosition_ = content->anchoredPosition;
}

// Clearing dragging_ makes OnDrag ignore the rest of an interrupted drag until a new OnBeginDrag.
void ScrollRect::OnDisable() {
    dragging_ = false;
    moved_ = false;
    velocity_ = {0, 0};
}

} // namespace bf
