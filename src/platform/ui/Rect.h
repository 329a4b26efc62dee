#pragma once
#include <algorithm>

#include "platform/core/Math.h"

namespace bf {

// An axis-aligned rectangle by its corners, in whatever space its owner names.
struct Rect {
    Vector2 min{0, 0}, max{0, 0};

    static Rect FromPositionSize(Vector2 position, Vector2 size) { return {position, position + size}; }
    Vector2 size() const { return max - min; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vector2 center() const { return (min + max) * 0.5f; }
    // Edges count as inside, so a pointer on the border of two touching rects hits both.
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // The point at normalised coordinates (0,0 bottom-left, 1,1 top-right).
    Vector2 PointAt(Vector2 normalized) const { return min + size() * normalized; }
    // The overlap of two rects; empty (max below min on some axis) when they do not meet.
    Rect Intersect(const Rect& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    bool operator==(const Rect&) const = default;
};

} // namespace bf
