/*
 * Lays out strings on a canvas and judges them by the quads that reach the draw list, since glyph
 * positions, wrapping and fitted sizes show up there. Most tests create a text with MakeText,
 * change its fields, then call Quads(), which steps a frame and returns the first batch. Bounds
 * and Lines reduce those quads to an enclosing rectangle and a line count. The last test does
 * without the fixture and builds its own engine, so that it can set a font path that leads nowhere
 * before a text is drawn.
 */
#include <algorithm>

#include "UITestFixture.h"
#include "support/LogCapture.h"
#include "platform/ui/Text.h"

namespace bf::test {
namespace {

class TextTest : public UITest {
public:
    GameObject* canvas = MakeCanvas("HUD");

    Text* MakeText(const std::string& s, Vector2 min, Vector2 size, int fontSize = 20) {
        Text* t = MakeRect("Text", canvas, min, size)->AddComponent<Text>();
        t->text = s;
        t->fontSize = fontSize;
        return t;
    }
    // Each call steps a frame and returns a reference into the UI's own draw list, so don't keep
    // an earlier result across another call. The static empty vector gives the reference something
    // to point to when nothing was drawn.
    const std::vector<UIQuad>& Quads() {
        engine.StepFrames(1);
        static const std::vector<UIQuad> none;
        const UIDrawList& list = ui.drawList();
        return list.batches.empty() ? none : list.batches[0].quads;
    }
    static Rect Bounds(const std::vector<UIQuad>& quads) {
        // at(0) throws on an empty list, so a text that drew nothing fails the test here.
        Rect r{quads.at(0).min, quads.at(0).max};
        for (const UIQuad& q : quads)
            r = {glm::min(r.min, q.min), glm::max(r.max, q.max)};
        return r;
    }
    // Glyphs of one line (without descenders) start within a pixel or two of its baseline.
    static size_t Lines(const std::vector<UIQuad>& quads) {
        std::vector<float> bottoms;
        for (const UIQuad& q : quads)
            bottoms.push_back(q.min.y);
        std::sort(bottoms.begin(), bottoms.end());
        size_t lines = bottoms.empty() ? 0 : 1;
        // The comparison adds 1 for each gap above 8 pixels. Bottoms of 10, 11 and 34 have gaps of
        // 1 and 23, which makes two lines.
        for (size_t i = 1; i < bottoms.size(); ++i)
            lines += bottoms[i] - bottoms[i - 1] > 8;
        return lines;
    }
};

TEST_F(TextTest, DrawsTintedGlyphsFromTheAtlas) {
    Text* t = MakeText("Hi!", {100, 100}, {300, 100}, 32);
    t->color = Color::Red();
    const auto& quads = Quads();
    ASSERT_EQ(quads.size(), 3u);
    const UIImage& atlas = ui.glyphAtlas().image();
    for (const UIQuad& q : quads) {
        EXPECT_EQ(q.texture, atlas.id);
        EXPECT_EQ(q.color, Color::Red());
        EXPECT_GE(q.min.x, 100);
        EXPECT_LE(q.max.y, 200);
        EXPECT_EQ(q.min, glm::round(q.min)); // whole pixels on a screen canvas
    }
    // The atlas holds the H's coverage where its quad points.
    const UIQuad& h = quads[0];
    // Scaling the uv corners by the atlas size gives the texels of the H. Those above 128 are
    // counted, which shows that the quad points at a drawn glyph and not at an empty part of the
    // atlas.
    int covered = 0;
    for (int y = static_cast<int>(h.uvMin.y * atlas.height); y < static_cast<int>(h.uvMax.y * atlas.height); ++y)
        for (int x = static_cast<int>(h.uvMin.x * atlas.width); x < static_cast<int>(h.uvMax.x * atlas.width); ++x)
            covered += atlas.pixels[static_cast<size_t>(y) * atlas.width + x] > 128;
    EXPECT_GT(covered, 50);
    EXPECT_EQ(t->text, "Hi!");
}

struct Alignment {
    const char* name;
    TextAnchor anchor;
    float x, y; // where the glyphs' bounds sit, as a fraction of the rect: 0 low edge, 0.5 centre, 1 high edge
};

class TextAlignment : public TextTest, public ::testing::WithParamInterface<Alignment> {};

TEST_P(TextAlignment, PlacesTheTextInItsRect) {
    Text* t = MakeText("Menu", {200, 200}, {400, 200}, 30);
    t->alignment = GetParam().anchor;
    const Rect b = Bounds(Quads());
    // Gives the distance between the matching edges of rect and text, or between their centres for
    // any fraction other than 0 and 1. UpperLeft compares b.min.x with 200 and b.max.y with 400.
    auto edge = [](float lo, float hi, float f, float blo, float bhi) {
        return f == 0 ? blo - lo : f == 1 ? hi - bhi : (blo + bhi) / 2 - (lo + hi) / 2;
    };
    EXPECT_NEAR(edge(200, 600, GetParam().x, b.min.x, b.max.x), 0, 4);
    EXPECT_NEAR(edge(200, 400, GetParam().y, b.min.y, b.max.y), 0, 12); // the line box adds ascent and descent
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignment,
                         ::testing::Values(Alignment{"UpperLeft", TextAnchor::UpperLeft, 0, 1},
                                           Alignment{"MiddleCenter", TextAnchor::MiddleCenter, 0.5f, 0.5f},
                                           Alignment{"LowerRight", TextAnchor::LowerRight, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, WrapsAtSpacesAndDropsLinesThatDoNotFit) {
    Text* t = MakeText("one two three four", {0, 0}, {90, 400}, 20);
    EXPECT_GE(Lines(Quads()), 3u);
    EXPECT_LE(Bounds(Quads()).max.x, 90);

    // Without wrapping the 90 unit width no longer breaks the string, so all four words share one
    // line.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(Lines(Quads()), 1u);

    t->horizontalOverflow = HorizontalWrapMode::Wrap;
    // 50 / 23 is a little over two, so the third line is dropped until vertical overflow is
    // allowed.
    t->rectTransform()->sizeDelta = {90, 50}; // room for two lines of about 23
    EXPECT_EQ(Lines(Quads()), 2u);
    t->verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_GE(Lines(Quads()), 3u);
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    Text* t = MakeText("SEARCHING FOR PLAYER [3/10]", {0, 0}, {200, 40});
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 8;
    t->resizeTextMaxSize = 40;
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    const Rect b = Bounds(Quads());
    // The fitted size is known once a frame has been laid out, so this has to follow Quads().
    const int fitted = t->drawnFontSize();
    EXPECT_GT(fitted, 8);
    EXPECT_LT(fitted, 40);
    EXPECT_LE(b.max.x, 200);
    // One size larger would have overflowed.
    t->resizeTextForBestFit = false;
    t->fontSize = fitted + 1;
    // preferredWidth() needs no frame: it already answers for the font size set on the line
    // before.
    EXPECT_GT(t->preferredWidth(), 200);

    t->resizeTextForBestFit = true;
    t->text = "OK";
    t->rectTransform()->sizeDelta = {200, 100};
    Quads();
    // The short string has room to spare, so the upper limit of 40 decides the size.
    EXPECT_EQ(t->drawnFontSize(), 40);
}

TEST_F(TextTest, GlyphsAreRasterisedAtTheirSizeOnScreen) {
    Text* t = MakeText("H", {0, 0}, {200, 200}, 20);
    const float small = Quads().at(0).max.y - Quads().at(0).min.y;
    canvas->AddComponent<CanvasScaler>()->scaleFactor = 2;
    const float large = Quads().at(0).max.y - Quads().at(0).min.y;
    // A glyph rasterised afresh at double scale need not be exactly twice as high, hence the
    // tolerance.
    EXPECT_NEAR(large / small, 2.0f, 0.15f);
    // The preferred width ignores both the canvas scale and the tiny 1 × 1 rect.
    EXPECT_NEAR(t->preferredWidth() * 2, MakeText("HH", {0, 0}, {1, 1})->preferredWidth(), 0.01f);
}

TEST_F(TextTest, CaretStandsAfterTheCharacterBeforeIt) {
    Text* t = MakeText("ab", {100, 100}, {300, 50});
    t->SetCaret(2);
    const auto& quads = Quads();
    // Two glyphs and the caret, which comes last and has texture 0 instead of the atlas.
    ASSERT_EQ(quads.size(), 3u);
    const UIQuad& caret = quads[2];
    EXPECT_EQ(caret.texture, 0u);
    EXPECT_GE(caret.min.x, quads[1].max.x - 1);
    EXPECT_LT(caret.min.x, quads[1].max.x + 4);
}

TEST(TextFont, AMissingFontLogsOnceAndTextsKeepTheirStrings) {
    // Declared before the engine and so destroyed after it, which keeps the capture in place for
    // the engine's whole life.
    LogCapture log;
    Engine engine;
    auto& input = engine.AddSubsystem<InputSystem>(engine);
    auto& ui = engine.AddSubsystem<UISystem>(engine);
    engine.AddSubsystem<EventSystem>(engine, ui, input);
    ui.SetFontPath(FontStyle::Normal, "/nonexistent/Missing.ttf");
    GameObject* canvas = engine.CreateGameObject("HUD");
    canvas->AddComponent<Canvas>();
    for (const char* s : {"Score", "Time"}) {
        GameObject* go = engine.CreateGameObject(s, &canvas->transform());
        go->AddComponent<RectTransform>();
        go->AddComponent<Text>()->text = s;
    }
    // Two texts over three frames give the missing font several chances to be reported, yet the
    // log may name it just once.
    engine.StepFrames(3);
    // The batch itself still exists; it merely holds no quads.
    EXPECT_TRUE(ui.drawList().batches.at(0).quads.empty());
    EXPECT_EQ(canvas->transform().GetChild(0)->gameObject().GetComponent<Text>()->text, "Score");

    const std::string text = log.Text();
    const size_t first = text.find("Missing.ttf");
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("Missing.ttf", first + 1), std::string::npos) << text;
}

} // namespace
} // namespace bf::test
