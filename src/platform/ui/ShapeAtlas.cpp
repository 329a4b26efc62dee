/*
 * Draws a set of simple shapes into a single-channel image once, in the constructor, and
 * afterwards only hands out sprites that point into it. Each pixel's value comes from its distance
 * to the shape's outline, which gives smooth edges. The constructor and Get must agree on the cell
 * layout: a shape's enum value minus one, counted along the rows.
 */
#include "platform/ui/ShapeAtlas.h"

#include <algorithm>
#include <cmath>

namespace bf {

namespace {

constexpr float kHalf = ShapeAtlas::kCell * 0.5f;
constexpr float kRoundedRectRadius = 24;
constexpr float kRoundedRectHalf = kHalf - 2; // two pixels of clear edge for filtering

// Distance from p to the line from a to b, with h the nearest point's share of the way. For p (0,
// 5) and a line from (-50, 0) to (50, 0), h is 0.5 and the result 5. The ends must differ, as
// their squared distance is the divisor.
float Segment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

// Signed distance in pixels from the cell centre's frame (y up): negative inside.
float Distance(SpriteShape shape, Vector2 p) {
    switch (shape) {
    case SpriteShape::RoundedRect: {
        // q is measured from the corner of an inner square that is smaller by the radius. The
        // first term below handles points beyond that square, the second those inside it, and
        // subtracting the radius rounds the corners.
        const Vector2 q = glm::abs(p) - Vector2(kRoundedRectHalf - kRoundedRectRadius);
        return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) -
               kRoundedRectRadius;
    }
    case SpriteShape::Circle: return glm::length(p) - 62;
    // A band 6 to each side of radius 56, so from 50 to 62.
    case SpriteShape::Ring: return std::abs(glm::length(p) - 56) - 6;
    case SpriteShape::Triangle: { // equilateral, pointing up
        const float r = 54, k = std::sqrt(3.0f);
        // Moves the triangle down by 13.5 pixels, so it spans about -45 to 49 instead of -31 to 62
        // and sits near the middle of the cell.
        p.y += r * 0.25f;
        p.x = std::abs(p.x) - r;
        p.y = p.y + r / k;
        // Together with the mirroring in x this folds the sides onto one, so only a single edge
        // has to be measured.
        if (p.x + k * p.y > 0)
            p = Vector2(p.x - k * p.y, -k * p.x - p.y) / 2.0f;
        p.x -= std::clamp(p.x, -2 * r, 0.0f);
        return -glm::length(p) * (p.y < 0 ? -1.0f : 1.0f);
    }
    case SpriteShape::Cross:
        // The smaller distance joins the two strokes, and subtracting 10 makes them 20 pixels wide
        // with round ends.
        return std::min(Segment(p, {-42, -42}, {42, 42}), Segment(p, {-42, 42}, {42, -42})) - 10;
    case SpriteShape::Plus:
        return std::min(Segment(p, {-50, 0}, {50, 0}), Segment(p, {0, -50}, {0, 50})) - 10;
    case SpriteShape::Check:
        return std::min(Segment(p, {-46, 2}, {-14, -30}), Segment(p, {-14, -30}, {46, 34})) - 10;
    case SpriteShape::Pause:
        return std::min(Segment(p, {-22, -40}, {-22, 40}), Segment(p, {22, -40}, {22, 40})) - 12;
    case SpriteShape::Crosshair: {
        // A thin ring, a centre dot and four ticks from 18 to 60 pixels out, joined by taking the
        // smallest distance.
        float d = std::abs(glm::length(p) - 40) - 3;
        d = std::min(d, glm::length(p) - 5);
        d = std::min(d, Segment(p, {0, 18}, {0, 60}) - 3);
        d = std::min(d, Segment(p, {0, -18}, {0, -60}) - 3);
        d = std::min(d, Segment(p, {18, 0}, {60, 0}) - 3);
        return std::min(d, Segment(p, {-18, 0}, {-60, 0}) - 3);
    }
    case SpriteShape::None:
    case SpriteShape::Count: break;
    }
    // Far outside any outline, so the coverage comes out as 0.
    return 1e9f;
}

} // namespace

ShapeAtlas::ShapeAtlas(uint32_t imageId) {
    constexpr int shapes = static_cast<int>(SpriteShape::Count) - 1;
    // Rounds up, so a partly filled last row still gets its space: 5 shapes in 4 columns would
    // need 2 rows.
    constexpr int rows = (shapes + kColumns - 1) / kColumns;
    image_.id = imageId;
    image_.width = kColumns * kCell;
    image_.height = rows * kCell;
    image_.channels = 1;
    image_.pixels.assign(static_cast<size_t>(image_.width) * image_.height, 0);
    image_.version = 1;
    for (int i = 0; i < shapes; ++i) {
        const auto shape = static_cast<SpriteShape>(i + 1);
        const int x0 = (i % kColumns) * kCell, y0 = (i / kColumns) * kCell;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                // Samples pixel centres. The lowest y in a cell is the shape's bottom, and Get's
                // uvMin points to that same row.
                const Vector2 p(static_cast<float>(x) + 0.5f - kHalf, static_cast<float>(y) + 0.5f - kHalf);
                // The edge fades over one pixel: half a pixel inside gives 1, on the outline 0.5,
                // half a pixel outside 0.
                const float coverage = std::clamp(0.5f - Distance(shape, p), 0.0f, 1.0f);
                image_.pixels[static_cast<size_t>(y0 + y) * image_.width + x0 + x] =
                    static_cast<uint8_t>(std::lround(coverage * 255.0f));
            }
    }
}

Sprite ShapeAtlas::Get(SpriteShape shape) const {
    const int i = static_cast<int>(shape) - 1;
    // Values without a cell get a default Sprite instead of coordinates outside the image.
    if (i < 0 || shape >= SpriteShape::Count)
        return {};
    const float w = static_cast<float>(image_.width), h = static_cast<float>(image_.height);
    const float x0 = static_cast<float>((i % kColumns) * kCell), y0 = static_cast<float>((i / kColumns) * kCell);
    Sprite s;
    s.texture = image_.id;
    s.uvMin = {x0 / w, y0 / h};
    s.uvMax = {(x0 + kCell) / w, (y0 + kCell) / h};
    s.size = {static_cast<float>(kCell), static_cast<float>(kCell)};
    // The 2 clear pixels plus the radius of 24 give a border of 26 on each side, which takes in
    // the whole rounded corner.
    if (shape == SpriteShape::RoundedRect)
        s.border = Vector4(kHalf - kRoundedRectHalf + kRoundedRectRadius);
    return s;
}

} // namespace bf
