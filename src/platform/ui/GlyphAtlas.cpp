/*
 * Packs glyph bitmaps left to right in shelves that stack upwards in one square image. Allocate
 * hands out a place and Write fills it; a request that does not fit only sets full_, and
 * BeginFrame acts on that before the next frame by growing or emptying the image. Image changes
 * bump its version, while generation and resets tell users which of their stored positions or uvs
 * are stale.
 */
#include "platform/ui/GlyphAtlas.h"

#include <algorithm>

#include <spdlog/spdlog.h>

namespace bf {

namespace {
constexpr int kPadding = 1; // keeps linear filtering from bleeding between glyphs
}

GlyphAtlas::GlyphAtlas(uint32_t imageId, int size) {
    image_.id = imageId;
    image_.width = image_.height = size;
    image_.channels = 1;
    image_.pixels.assign(static_cast<size_t>(size) * size, 0);
    image_.version = 1;
}

bool GlyphAtlas::Allocate(int w, int h, int& x, int& y) {
    const int pw = w + kPadding, ph = h + kPadding;
    if (pw > image_.width || ph > image_.height) {
        full_ = true;
        return false;
    }
    // At width 512, a shelf filled to 500 cannot take a padded width of 13, so the glyph opens a
    // new shelf above the tallest one so far.
    if (shelfX_ + pw > image_.width) { // next shelf
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + ph > image_.height) {
        full_ = true;
        return false;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += pw;
    shelfHeight_ = std::max(shelfHeight_, ph);
    return true;
}

void GlyphAtlas::Write(int x, int y, int w, int h, const uint8_t* rows, int pitch) {
    // The image runs bottom to top, so the glyph's top row lands on its highest row.
    for (int r = 0; r < h; ++r) {
        // With y = 10 and h = 3, source row 0 goes to image row 12 and source row 2 to row 10.
        uint8_t* dst = &image_.pixels[static_cast<size_t>(y + h - 1 - r) * image_.width + x];
        std::copy_n(rows + static_cast<ptrdiff_t>(r) * pitch, w, dst);
    }
    image_.version++;
}

Vector2 GlyphAtlas::UvOf(int x, int y) const {
    // The result depends on the current size: x = 256 is 0.5 in a 512 atlas but 0.25 after it
    // grows to 1024, so uvs must be recomputed when generation changes.
    return {static_cast<float>(x) / static_cast<float>(image_.width),
            static_cast<float>(y) / static_cast<float>(image_.height)};
}

void GlyphAtlas::BeginFrame() {
    if (!full_)
        return;
    full_ = false;
    generation_++;
    image_.version++;
    if (image_.width < kMaxSize) {
        // Twice the size, old glyphs kept where they were.
        const int oldW = image_.width, oldH = image_.height;
        std::vector<uint8_t> grown(static_cast<size_t>(oldW) * 2 * oldH * 2, 0);
        for (int r = 0; r < oldH; ++r)
            std::copy_n(&image_.pixels[static_cast<size_t>(r) * oldW], oldW,
                        &grown[static_cast<size_t>(r) * oldW * 2]);
        image_.pixels = std::move(grown);
        image_.width = oldW * 2;
        image_.height = oldH * 2;
        // The old content fills the bottom-left quarter: new shelves start above it.
        shelfX_ = 0;
        shelfY_ = oldH;
        shelfHeight_ = 0;
        spdlog::debug("ui: glyph atlas grew to {}x{}", image_.width, image_.height);
        return;
    }
    std::fill(image_.pixels.begin(), image_.pixels.end(), 0);
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    // Raised only here, because growing keeps every glyph's pixel position.
    resets_++;
    spdlog::debug("ui: glyph atlas full at {}x{}; emptied it", image_.width, image_.height);
}

} // namespace bf
