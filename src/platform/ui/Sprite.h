#pragma once
#include <cstdint>

#include "platform/core/Math.h"

namespace bf {

struct UIImage;

// Shapes drawn by the UI itself into one coverage atlas, tinted by the image colour.
// RoundedRect carries a border so that sliced images keep round corners at any size.
enum class SpriteShape : uint8_t {
    None, RoundedRect, Circle, Ring, Triangle, Cross, Plus, Check, Pause, Crosshair, Count
};

// A region of a UIImage, or a built-in shape.
struct Sprite {
    SpriteShape shape = SpriteShape::None; // when not None, the fields below come from the atlas
    uint32_t texture = 0;                  // a UIImage id; 0 with no shape is plain colour
    Vector2 uvMin{0, 0}, uvMax{1, 1};
    Vector4 border{0, 0, 0, 0};            // pixels that sliced drawing keeps: left, bottom, right, top
    Vector2 size{0, 0};                    // pixels of the region

    static Sprite Shape(SpriteShape shape) { return Sprite{.shape = shape}; }
    static Sprite FromImage(const UIImage& image);
    bool empty() const { return shape == SpriteShape::None && texture == 0; }
    bool operator==(const Sprite&) const = default;
};

} // namespace bf
