#include "platform/ui/UIPlacement.h"

#include "platform/ui/RectTransform.h"

namespace bf {

Rect UIPlacement::canvasRect() const {
    const Vector2 a = ToCanvas(rect.min), b = ToCanvas(rect.max);
    return {glm::min(a, b), glm::max(a, b)};
}

UIPlacement UIPlacement::Child(const RectTransform* child, Vector2 localScale) const {
    UIPlacement out;
    out.rect = child ? child->Place(rect) : rect;
    Vector2 pivot = child ? out.rect.PointAt(child->pivot) : out.rect.center();
    // The child's own scale acts about its pivot: p → pivot + (p − pivot)·s, then ours.
    out.scale = scale * localScale;
    out.offset = ToCanvas(pivot) - pivot * out.scale;
    return out;
}

} // namespace bf
