#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UIPlacement.h"

namespace bf {

class Canvas;

enum class RectAxis { Horizontal, Vertical };

// The rectangle of a UI element relative to its parent's: anchors pick points of the
// parent rect (0,0 its bottom-left, 1,1 its top-right), the pivot is the element's own
// reference point, anchoredPosition moves the pivot away from the anchors' reference
// point and sizeDelta is the size beyond the anchors' span. A UI object without one
// fills its parent. The object's Transform contributes only its local scale (about the
// pivot); its position and rotation are not used by the UI.
//
// Everything computed here is derived from the hierarchy on each call, so values set in
// Update read back at once; the UI lays everything out again every frame.
class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // Anchors to the parent's corners with no margin: the element fills its parent.
    void Stretch();
    // Makes the element `size` wide (or high) without touching its anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // The element's rect in its own space, pivot at the origin.
    Rect rect() const;
    // Its rect in its canvas: screen pixels (origin bottom-left) under a screen canvas,
    // canvas units under a world canvas.
    Rect worldRect() const;
    // The pivot, in the same space as worldRect.
    Vector2 position() const;
    // Moves anchoredPosition so that the pivot lands on `canvasPoint`.
    void SetPosition(Vector2 canvasPoint);
    // The canvas this element draws in (its nearest Canvas up the hierarchy), or null.
    Canvas* canvas() const;

    // This element's rect in its parent's layout space, given the parent's rect there.
    Rect Place(const Rect& parentRect) const;
    // Its placement, computed from the root canvas down.
    static UIPlacement PlacementOf(const GameObject& go);

    void Awake() override;
    void OnDestroy() override;
};

} // namespace bf
