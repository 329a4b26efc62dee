/*
 * Turns characters into layout metrics and atlas bitmaps through FreeType. Load opens the face,
 * and two paths then share it: Metrics, Advance and Kerning scale font units to the asked size,
 * while GetGlyph renders at a whole pixel size and copies the coverage into the shared atlas.
 * Without a face the measuring calls return zeros and GetGlyph returns null.
 */
#include "platform/ui/Font.h"

#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <spdlog/spdlog.h>

#include "platform/ui/GlyphAtlas.h"

namespace bf {

Font::Font(GlyphAtlas& atlas) : atlas_(atlas) {}

Font::~Font() {
    // The face goes first, since FT_Done_FreeType also destroys the faces its library still owns.
    if (face_)
        FT_Done_Face(face_);
    if (library_)
        FT_Done_FreeType(library_);
}

bool Font::Load(const std::string& path) {
    // The first attempt settles the result: later calls return it whatever path they pass.
    if (face_ || failed_)
        return face_ != nullptr;
    path_ = path;
    FT_Error err = FT_Init_FreeType(&library_);
    if (!err)
        err = FT_New_Face(library_, path.c_str(), 0, &face_);
    if (err) {
        failed_ = true;
        face_ = nullptr;
        spdlog::error("ui: cannot open the font '{}' (FreeType error {}); texts keep their "
                      "strings but draw nothing. Install fonts-dejavu-core (scripts/install-deps)",
                      path, err);
        return false;
    }
    unitsPerEm_ = face_->units_per_EM > 0 ? static_cast<float>(face_->units_per_EM) : 2048.0f;
    kerning_ = FT_HAS_KERNING(face_);
    return true;
}

Font::LineMetrics Font::Metrics(float px) const {
    if (!face_)
        return {};
    const float k = px / unitsPerEm_;
    return {face_->ascender * k, face_->descender * k, face_->height * k};
}

const Font::Metric& Font::MetricOf(char32_t c) {
    auto it = metrics_.find(c);
    if (it != metrics_.end())
        return it->second;
    Metric m;
    // A character the face lacks gets index 0, the missing-glyph shape. If the load fails, the
    // advance stays 0 and is cached like any other.
    m.index = FT_Get_Char_Index(face_, c);
    if (!FT_Load_Glyph(face_, m.index, FT_LOAD_NO_SCALE))
        m.advance = static_cast<float>(face_->glyph->metrics.horiAdvance);
    return metrics_.emplace(c, m).first->second;
}

float Font::Advance(char32_t c, float px) {
    // With 2048 units per em, an advance of 1024 units gives 8 pixels at size 16.
    return face_ ? MetricOf(c).advance * px / unitsPerEm_ : 0.0f;
}

float Font::Kerning(char32_t left, char32_t right, float px) {
    if (!face_ || !kerning_)
        return 0.0f;
    const uint32_t a = MetricOf(left).index, b = MetricOf(right).index;
    const uint64_t key = (static_cast<uint64_t>(a) << 32) | b;
    auto it = kerningPairs_.find(key);
    if (it == kerningPairs_.end()) {
        FT_Vector delta{0, 0};
        const bool ok = !FT_Get_Kerning(face_, a, b, FT_KERNING_UNSCALED, &delta);
        it = kerningPairs_.emplace(key, ok ? static_cast<float>(delta.x) : 0.0f).first;
    }
    return it->second * px / unitsPerEm_;
}

const Font::Glyph* Font::GetGlyph(char32_t c, int px) {
    if (!face_ || px <= 0)
        return nullptr;
    // Growth leaves glyphs at the same pixels, so the cache survives it; only an emptied atlas
    // makes the stored positions stale.
    if (atlasResets_ != atlas_.resets()) {
        atlasResets_ = atlas_.resets();
        glyphs_.clear();
    }
    const uint64_t key = (static_cast<uint64_t>(c) << 16) | static_cast<uint64_t>(px & 0xFFFF);
    if (auto it = glyphs_.find(key); it != glyphs_.end())
        return &it->second;

    const uint32_t index = MetricOf(c).index;
    if (currentSize_ != px) {
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(px));
        currentSize_ = px;
    }
    if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT))
        return &glyphs_.emplace(key, Glyph{}).first->second; // draws as a blank from now on
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    Glyph g;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    if (w > 0 && h > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        // This failure is not cached, so a later call tries again.
        if (!atlas_.Allocate(w, h, g.x, g.y))
            return nullptr;
        atlas_.Write(g.x, g.y, w, h, bm.buffer, bm.pitch);
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        // bitmap_top is the top row's height above the baseline: a top of 10 with 12 rows puts the
        // bottom at -2.
        g.offset = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top - h)};
    }
    return &glyphs_.emplace(key, g).first->second;
}

} // namespace bf
