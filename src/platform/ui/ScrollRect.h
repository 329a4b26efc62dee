#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IScrollHandler.h"

namespace bf {

class RectTransform;

// A list larger than its window: `content` moves inside `viewport` (give the viewport a
// RectMask2D so that what lies outside is cut) when a finger drags anywhere on it, a
// button in the list included: once the finger passes the drag threshold the list takes
// it and the button is not clicked. Let go while moving and the list flies on, slowing
// by `decelerationRate` per second; the mouse wheel moves it `scrollSensitivity` units a
// notch. The content never leaves the viewport: its edges stop at the viewport's, and a
// content smaller than the viewport stays at its top (or left) edge.
//
// Put it on an object with a raycast target (the viewport's image, say) so that drags on
// the gaps between items reach it too.
class ScrollRect final : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler,
                         public IScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // null: this object's own rect
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f; // the share of the speed left after one second
    float scrollSensitivity = 60.0f; // content units per wheel notch

    // Content units per second the list flies at, and whether a finger holds it.
    Vector2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }
    // 0 at the bottom (or left) end, 1 at the top (or right) end; 1 on an axis that cannot
    // scroll (vertical) or 0 (horizontal), where the content sits at its start.
    Vector2 normalizedPosition() const;
    // Moves the content to a normalised position, stopping any fling.
    void SetNormalizedPosition(Vector2 position);

    void OnBeginDrag(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnEndDrag(const PointerEventData& eventData) override;
    void OnScroll(const PointerEventData& eventData) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* View() const;
    // Screen pixels per content unit along each axis.
    Vector2 PixelsPerUnit() const;
    // How far the content may travel on each axis, in screen pixels (0 when it fits).
    Vector2 Travel() const;
    // Moves the content to `anchored` on the axes that scroll, then back inside the
    // viewport; returns the clamp's correction in content units (0 when none was needed).
    Vector2 MoveTo(Vector2 anchored);

    bool dragging_ = false;
    Vector2 pointerStart_{0, 0};
    Vector2 contentStart_{0, 0};
    Vector2 velocity_{0, 0};
    Vector2 lastPosition_{0, 0}; // where LateUpdate last saw the content
    bool moved_ = false;         // a drag moved the content since the last LateUpdate
};

} // namespace bf
