#pragma once
#include "platform/ui/Sprite.h"
#include "platform/ui/UIDrawList.h"

namespace bf {

// The built-in shapes, drawn once from distance functions into a coverage image with
// anti-aliased edges: one 128-pixel cell each.
class ShapeAtlas {
public:
    explicit ShapeAtlas(uint32_t imageId);

    const UIImage& image() const { return image_; }
    // The shape's region: texture, uvs, size and (for RoundedRect) slicing border.
    Sprite Get(SpriteShape shape) const;

    static constexpr int kCell = 128;
    static constexpr int kColumns = 4;

private:
    UIImage image_;
};

} // namespace bf
