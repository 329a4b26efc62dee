/*
 * Breaks a string into lines, places its glyphs and emits them as quads. Populate decodes the
 * text, picks a size, wraps it and stores quads and caret stops relative to the rect's origin in
 * cache_; every call then copies those quads with the current position and colour and adds the
 * caret. The preferred sizes run the same Wrap without touching the cache.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Utf8.h"

namespace bf {

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

// Character indices into the decoded string, end exclusive; width leaves out trailing spaces.
struct Line {
    size_t begin, end;
    float width;
};

// Width of s[b, e); trailing spaces hang outside the line unless asked for.
float Measure(Font& font, const std::u32string& s, size_t b, size_t e, float px, bool trim) {
    if (trim)
        while (e > b && s[e - 1] == U' ')
            --e;
    float w = 0;
    for (size_t i = b; i < e; ++i)
        w += font.Advance(s[i], px) + (i > b ? font.Kerning(s[i - 1], s[i], px) : 0.0f);
    return w;
}

// Lines at newlines, and at the last space before `maxWidth` (inside a word that is
// longer than the line, before the character that overflows).
std::vector<Line> Wrap(Font& font, const std::u32string& s, float px, float maxWidth, bool wrap) {
    std::vector<Line> lines;
    size_t start = 0, lastSpace = kNone;
    float x = 0;
    // Runs one past the last character so that the final line is emitted too; an empty string
    // therefore yields one empty line.
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == U'\n') {
            lines.push_back({start, i, Measure(font, s, start, i, px, true)});
            start = i + 1;
            lastSpace = kNone;
            x = 0;
            continue;
        }
        float advance = font.Advance(s[i], px) + (i > start ? font.Kerning(s[i - 1], s[i], px) : 0.0f);
        // The test i > start leaves at least one character on every line, so wrapping advances
        // even when maxWidth is narrower than a glyph. Spaces never cause a break; they hang over
        // the edge.
        if (wrap && i > start && s[i] != U' ' && x + advance > maxWidth) {
            const size_t cut = lastSpace != kNone && lastSpace > start ? lastSpace : i;
            lines.push_back({start, cut, Measure(font, s, start, cut, px, true)});
            // A break at a space swallows that space, a break inside a word drops nothing.
            start = cut == i ? i : cut + 1;
            lastSpace = kNone;
            // The characters between the cut and i have moved to the new line, so its width is
            // measured again: if "ab cd" overflows at d, the new line starts at c and x is the
            // width of c.
            x = Measure(font, s, start, i, px, false);
            advance = font.Advance(s[i], px) + (i > start ? font.Kerning(s[i - 1], s[i], px) : 0.0f);
        }
        if (s[i] == U' ')
            lastSpace = i;
        x += advance;
    }
    return lines;
}

int PixelSize(float size, float scale) { return std::max(1, static_cast<int>(std::lround(size * scale))); }

} // namespace

Text::Text() { raycastTarget = false; }

// Null when there is no UISystem or the font did not load; callers then report zero size or draw
// nothing.
Font* Text::FontOf() const {
    UISystem* ui = engine().Get<UISystem>();
    Font* font = ui ? &ui->font(fontStyle) : nullptr;
    return font && font->loaded() ? font : nullptr;
}

// With wrapping off the width limit of 0 is ignored, and only newlines split the text.
float Text::preferredWidth() const {
    Font* font = FontOf();
    if (!font)
        return 0;
    float width = 0;
    const std::u32string s = Utf8::Decode(text);
    for (const Line& l : Wrap(*font, s, static_cast<float>(fontSize), 0, false))
        width = std::max(width, l.width);
    return width;
}

// Empty text still counts as one line.
float Text::preferredHeight() const {
    Font* font = FontOf();
    const RectTransform* rt = rectTransform();
    if (!font)
        return 0;
    const float px = static_cast<float>(fontSize);
    const float width = rt ? rt->rect().width() : 0.0f;
    const size_t lines = Wrap(*font, Utf8::Decode(text), px, width,
                              horizontalOverflow == HorizontalWrapMode::Wrap).size();
    return static_cast<float>(lines) * font->Metrics(px).lineHeight * lineSpacing;
}

void Text::Populate(const Context& ctx) {
    Font* font = FontOf();
    // Set before the early return, so that drawnFontSize() has a value even without a font.
    drawnSize_ = fontSize;
    if (!font)
        return;
    GlyphAtlas& atlas = ctx.ui.glyphAtlas();
    const Vector2 rectSize = ctx.rect.size();
    Cache& c = cache_;
    // Everything the layout reads must be compared here and stored below, or a change to it would
    // keep showing the old layout. Position and colour are absent because they are applied when
    // the quads are copied. The atlas generation counts because the quads hold texture coordinates
    // into the atlas.
    const bool same = c.valid && c.text == text && c.fontSize == fontSize && c.rectSize == rectSize &&
                      c.alignment == alignment && c.style == fontStyle && c.wrap == horizontalOverflow &&
                      c.overflow == verticalOverflow && c.bestFit == resizeTextForBestFit &&
                      c.minSize == resizeTextMinSize && c.maxSize == resizeTextMaxSize &&
                      c.lineSpacing == lineSpacing && c.scale == ctx.scale &&
                      c.atlasGeneration == atlas.generation();
    if (!same) {
        const std::u32string s = Utf8::Decode(text);
        const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
        const float scale = ctx.scale.y;
        // Tries a size with the same rounding and wrapping as the real layout. The half unit of
        // slack keeps rounding errors from rejecting a text that just fits.
        auto fits = [&](int size) {
            const float px = static_cast<float>(PixelSize(static_cast<float>(size), scale));
            const auto lines = Wrap(*font, s, px, rectSize.x, wrap);
            const float height = static_cast<float>(lines.size()) * font->Metrics(px).lineHeight * lineSpacing;
            if (height > rectSize.y + 0.5f)
                return false;
            for (const Line& l : lines)
                if (l.width > rectSize.x + 0.5f)
                    return false;
            return true;
        };
        int size = fontSize;
        if (resizeTextForBestFit) {
            int lo = std::min(resizeTextMinSize, resizeTextMaxSize), hi = resizeTextMaxSize;
            size = lo;
            // Binary search for the largest fitting size: from 10 to 40 it tries 25, then 33 if
            // that fits or 17 if not. When nothing fits, size stays at the lower bound.
            while (lo <= hi) {
                const int mid = (lo + hi) / 2;
                if (fits(mid)) {
                    size = mid;
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
        }
        const int px = PixelSize(static_cast<float>(size), scale);
        const float pxf = static_cast<float>(px);
        std::vector<Line> lines = Wrap(*font, s, pxf, rectSize.x, wrap);
        const Font::LineMetrics m = font->Metrics(pxf);
        const float lineHeight = m.lineHeight * lineSpacing;
        if (verticalOverflow == VerticalWrapMode::Truncate && lineHeight > 0) {
            // The small addition keeps a rect of exactly three line heights from losing its third
            // line to float error. With height 50 and lines of 16, three lines fit.
            const auto fit = static_cast<size_t>(std::floor((rectSize.y + 0.01f) / lineHeight));
            if (lines.size() > fit)
                lines.resize(std::max<size_t>(fit, s.empty() ? 1 : fit)); // an empty field keeps its caret line
        }

        // The anchors are numbered row by row, three to a row: MiddleRight is 5, so column 2, row
        // 1.
        const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
        const float total = static_cast<float>(lines.size()) * lineHeight;
        // Height of the block's upper edge above the rect's bottom. For a rect of 100 and a block
        // of 40 it is 100, 70 or 40.
        const float top = row == 0 ? rectSize.y : row == 1 ? (rectSize.y + total) * 0.5f : total;
        // Half of what the line height leaves beyond the glyphs' extent, so that extra spacing
        // falls evenly above and below.
        const float lead = (lineHeight - (m.ascender - m.descender)) * 0.5f;
        auto snap = [&](float v) { return ctx.pixelSnap ? std::round(v) : v; };

        c.quads.clear();
        // The far negative value marks characters that get no stop in the loop below.
        c.caretStops.assign(s.size() + 1, Vector2(-1e9f));
        for (size_t li = 0; li < lines.size(); ++li) {
            const Line& l = lines[li];
            const float baseline = snap(top - static_cast<float>(li) * lineHeight - lead - m.ascender);
            float pen = column == 0 ? 0.0f : column == 1 ? (rectSize.x - l.width) * 0.5f : rectSize.x - l.width;
            for (size_t i = l.begin; i < l.end; ++i) {
                if (i > l.begin)
                    pen += font->Kerning(s[i - 1], s[i], pxf);
                c.caretStops[i] = {pen, baseline};
                // Glyphs without a width, such as spaces, add no quad but still move the pen.
                if (const Font::Glyph* g = font->GetGlyph(s[i], px); g && g->size.x > 0) {
                    const Vector2 min(snap(pen + g->offset.x), baseline + g->offset.y);
                    c.quads.push_back(UIQuad{min, min + g->size, atlas.UvOf(g->x, g->y),
                                             atlas.UvOf(g->x + static_cast<int>(g->size.x),
                                                        g->y + static_cast<int>(g->size.y)),
                                             Color::White(), atlas.image().id});
                }
                pen += font->Advance(s[i], pxf);
            }
            // After a break inside a word, this index is also the next line's first character,
            // which overwrites the stop if that line is drawn.
            c.caretStops[l.end] = {pen, baseline};
        }
        // Characters the layout dropped (newlines, wrapped or truncated) share the stop before them.
        Vector2 last = c.caretStops[0].x > -1e8f ? c.caretStops[0] : Vector2(0, top - lead - m.ascender);
        for (Vector2& stop : c.caretStops) {
            if (stop.x < -1e8f)
                stop = last;
            last = stop;
        }
        c.caretBottom = m.descender;
        c.caretHeight = m.ascender - m.descender;
        c.text = text;
        c.fontSize = fontSize;
        c.rectSize = rectSize;
        c.alignment = alignment;
        c.style = fontStyle;
        c.wrap = horizontalOverflow;
        c.overflow = verticalOverflow;
        c.bestFit = resizeTextForBestFit;
        c.minSize = resizeTextMinSize;
        c.maxSize = resizeTextMaxSize;
        c.lineSpacing = lineSpacing;
        c.scale = ctx.scale;
        c.atlasGeneration = atlas.generation();
        c.pixelSize = px;
        c.drawnSize = size;
        c.valid = true;
    }
    // Needed on the cached path too, since drawnSize_ was reset to fontSize above.
    drawnSize_ = c.drawnSize;

    // Rounding the origin once shifts all glyphs by the same whole pixels, so the spacing in the
    // cache is kept.
    const Vector2 origin = ctx.pixelSnap ? glm::round(ctx.rect.min) : ctx.rect.min;
    for (const UIQuad& q : c.quads)
        ctx.quads.push_back(UIQuad{q.min + origin, q.max + origin, q.uvMin, q.uvMax, ctx.color, q.texture});

    // The caret blinks at about twice a second, on first.
    const bool blinkOn = std::fmod(engine().time().unscaledTime, 1.06) < 0.53;
    if (caret_ >= 0 && blinkOn && !c.caretStops.empty()) {
        // An index past the end puts the caret after the last character.
        const Vector2 stop = c.caretStops[std::min(static_cast<size_t>(caret_), c.caretStops.size() - 1)];
        // One pixel at least, growing with the text: 14 px gives 1, 28 px gives 2.
        const float width = std::max(1.0f, std::round(static_cast<float>(c.pixelSize) / 14.0f));
        const Vector2 min = origin + Vector2(stop.x, stop.y + c.caretBottom);
        AddQuad(ctx.quads, min, min + Vector2(width, c.caretHeight), {0, 0}, {1, 1}, ctx.color, 0);
    }
}

} // namespace bf
