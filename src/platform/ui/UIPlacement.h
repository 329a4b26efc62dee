#pragma once
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace bf {

class RectTransform;

// Where one UI element sits: its rect in the layout space of its parent, and the map
// from that space to its canvas (screen pixels for screen canvases, canvas units for
// world ones). Local scales only scale, about each element's pivot, so the map stays a
// scale and an offset and rects stay axis-aligned.
struct UIPlacement {
    Rect rect;
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};

    Vector2 ToCanvas(Vector2 p) const { return p * scale + offset; }
    Vector2 ToLocal(Vector2 p) const { return (p - offset) / scale; }
    // The rect in canvas space, min below and left of max even under a mirroring scale.
    Rect canvasRect() const;

    // The placement of a child with this rect transform (none fills the parent) and
    // local scale, inside this one.
    UIPlacement Child(const RectTransform* child, Vector2 localScale) const;
};

} // namespace bf
