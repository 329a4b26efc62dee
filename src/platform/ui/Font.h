#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/core/Math.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace bf {

class GlyphAtlas;

// A TrueType face over FreeType, rasterising glyphs into a shared atlas on demand.
// Layout uses the face's unhinted metrics scaled to the size, so a text measures the
// same at every size and measuring never rasterises. A face that cannot be opened logs
// once; it then measures and draws nothing.
class Font {
public:
    explicit Font(GlyphAtlas& atlas);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool Load(const std::string& path);
    bool loaded() const { return face_ != nullptr; }
    const std::string& path() const { return path_; }

    struct LineMetrics {
        float ascender = 0, descender = 0, lineHeight = 0; // pixels; descender is negative
    };
    LineMetrics Metrics(float pixelSize) const;
    float Advance(char32_t c, float pixelSize);
    float Kerning(char32_t left, char32_t right, float pixelSize);

    struct Glyph {
        Vector2 offset{0, 0}; // bitmap's bottom-left from the pen on the baseline, pixels
        Vector2 size{0, 0};   // pixels; zero for blanks
        int x = 0, y = 0;     // in the atlas
    };
    // The glyph at a whole pixel size, rasterised if needed; null when the atlas has no
    // room this frame.
    const Glyph* GetGlyph(char32_t c, int pixelSize);

private:
    struct Metric {
        uint32_t index = 0;
        float advance = 0; // font units
    };
    const Metric& MetricOf(char32_t c);

    GlyphAtlas& atlas_;
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    std::string path_;
    bool failed_ = false;
    float unitsPerEm_ = 1;
    bool kerning_ = false;
    int currentSize_ = 0;
    std::unordered_map<char32_t, Metric> metrics_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, float> kerningPairs_; // font units, by glyph index pair
    uint32_t atlasResets_ = 0;
};

} // namespace bf
