#pragma once
#include <cstdint>

#include "platform/ui/UIDrawList.h"

namespace bf {

// A coverage image that fonts rasterise glyphs into, packed in shelves from the bottom.
// It changes size only between frames, so that the uvs of every quad built within one
// frame stay valid: a frame that runs out of room skips the glyphs that do not fit, and
// the next frame starts with a larger atlas, or an emptied one at the largest size.
class GlyphAtlas {
public:
    explicit GlyphAtlas(uint32_t imageId, int size = 512);

    const UIImage& image() const { return image_; }
    // Bumped whenever pixel positions lose their meaning (the atlas grew or was emptied).
    uint32_t generation() const { return generation_; }
    // Bumped when the atlas was emptied: every glyph must be rasterised again.
    uint32_t resets() const { return resets_; }

    // Reserves a w × h area; false when it does not fit this frame.
    bool Allocate(int w, int h, int& x, int& y);
    // Copies coverage rows given top row first (as FreeType renders them).
    void Write(int x, int y, int w, int h, const uint8_t* rows, int pitch);
    Vector2 UvOf(int x, int y) const;

    // Called by the UI before it builds a frame.
    void BeginFrame();

    static constexpr int kMaxSize = 2048;

private:
    UIImage image_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool full_ = false;
    uint32_t generation_ = 0, resets_ = 0;
};

} // namespace bf
