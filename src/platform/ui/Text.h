#pragma once
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"

namespace bf {

class Font;

enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
enum class FontStyle : uint8_t { Normal, Bold };
enum class HorizontalWrapMode : uint8_t { Wrap, Overflow };
enum class VerticalWrapMode : uint8_t { Truncate, Overflow };

// A UTF-8 string drawn with the UI's font (DejaVu Sans) inside the rect: wrapped at
// spaces, aligned, lines that do not fit dropped unless the vertical overflow allows
// them. Best fit picks the largest size in [min, max] at which the text fits. Glyphs are
// rasterised at their size on screen, so texts stay sharp at any canvas scale. Texts do
// not catch pointers unless made raycast targets.
class Text final : public Graphic {
public:
    Text();

    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // In canvas units at fontSize: the widest line unwrapped, and the height of the text
    // wrapped to the current width.
    float preferredWidth() const;
    float preferredHeight() const;
    // The size the last layout drew at (best fit's choice), in canvas units.
    int drawnFontSize() const { return drawnSize_; }

    // A blinking text cursor before character `index` (counted in characters), or none
    // for -1. Input fields drive it.
    void SetCaret(int index) { caret_ = index; }
    int caret() const { return caret_; }

    void Populate(const Context& context) override;

private:
    Font* FontOf() const;

    // The last layout, reused while nothing it depends on changed.
    struct Cache {
        std::string text;
        int pixelSize = 0, drawnSize = 0, fontSize = 0, minSize = 0, maxSize = 0;
        Vector2 rectSize{-1, -1};
        TextAnchor alignment{};
        FontStyle style{};
        HorizontalWrapMode wrap{};
        VerticalWrapMode overflow{};
        bool bestFit = false;
        float lineSpacing = 0;
        Vector2 scale{0, 0};
        uint32_t atlasGeneration = 0;
        bool valid = false;
        std::vector<UIQuad> quads;      // relative to the rect's origin
        std::vector<Vector2> caretStops; // pen position before each character, and after the last
        float caretBottom = 0, caretHeight = 0;
    } cache_;
    int caret_ = -1;
    int drawnSize_ = 0;
};

} // namespace bf
