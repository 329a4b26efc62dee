// The scroll view: a masked viewport, a list dragged by the finger (buttons in it
// included), flung on release, stopped at its ends, and turned by the mouse wheel.
#include "UITestFixture.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"

namespace bf::test {
namespace {

// A 400 × 300 viewport at (100, 100) holding a column of ten 100-high buttons, the first
// at the top: 700 units of travel.
class ScrollRectTest : public UITest {
public:
    GameObject* canvas = MakeCanvas("Canvas");
    Image* view = MakeImage("View", canvas, {100, 100}, {400, 300});
    GameObject* content = nullptr;
    ScrollRect* scroll = nullptr;
    int clicks[10] = {};

    void SetUp() override {
        view->gameObject().AddComponent<RectMask2D>();
        content = engine.CreateGameObject("Content", &view->transform());
        auto* rt = content->AddComponent<RectTransform>();
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        rt->sizeDelta = {0, 1000};
        for (int i = 0; i < 10; ++i)
            MakeButton("Item" + std::to_string(i), content, {0, 900 - 100 * static_cast<float>(i)}, {400, 100},
                       &clicks[i]);
        scroll = view->gameObject().AddComponent<ScrollRect>();
        scroll->content = rt;
        engine.StepFrames(1);
    }
    float Offset() const { return content->GetComponent<RectTransform>()->anchoredPosition.y; }
    // A finger down at `from`, moved by `by` in `steps` frames, then lifted after `hold`
    // more still frames.
    void Swipe(Vector2 from, Vector2 by, int steps, int hold = 0) {
        input.TouchDown(0, from);
        engine.StepFrames(1);
        for (int i = 1; i <= steps; ++i) {
            input.TouchMove(0, from + by * (static_cast<float>(i) / static_cast<float>(steps)));
            engine.StepFrames(1);
        }
        engine.StepFrames(hold);
        input.TouchUp(0, from + by);
        engine.StepFrames(1);
    }
};

TEST_F(ScrollRectTest, TheMaskCutsQuadsAndPointersAtItsEdges) {
    // Items 0..2 fill the view; item 3 spans y 0..100 on screen, below it.
    scroll->SetNormalizedPosition({0, 1});
    engine.StepFrames(1);
    const UIDrawList& list = ui.drawList();
    for (const UIQuad& q : list.batches.at(0).quads) {
        EXPECT_GE(q.min.y, 100.0f);
        EXPECT_LE(q.max.y, 400.0f);
    }
    // Three whole items and nothing of the other seven, plus the viewport itself.
    EXPECT_EQ(list.batches.at(0).quads.size(), 4u);

    Tap({300, 150}); // item 2, inside
    Tap({300, 50});  // item 3 lies here, but outside the view
    EXPECT_EQ(clicks[2], 1);
    EXPECT_EQ(clicks[3], 0);

    // A partly visible quad keeps the visible share of its texture.
    scroll->SetNormalizedPosition({0, 1 - 50.0f / 700});
    engine.StepFrames(1);
    const UIQuad& first = ui.drawList().batches.at(0).quads.at(1);
    EXPECT_FLOAT_EQ(first.max.y, 400);
    EXPECT_FLOAT_EQ(first.min.y, 350);
    EXPECT_FLOAT_EQ(first.uvMax.y - first.uvMin.y, 0.5f);
}

TEST_F(ScrollRectTest, NestedMasksCutToWhereBothOverlap) {
    Image* inner = MakeImage("Inner", &view->gameObject(), {-50, 250}, {200, 200});
    inner->gameObject().AddComponent<RectMask2D>();
    MakeImage("Deep", &inner->gameObject(), {0, 0}, {1000, 1000});
    engine.StepFrames(1);
    const UIQuad& deep = ui.drawList().batches.at(0).quads.back();
    EXPECT_EQ(deep.min, Vector2(100, 350));
    EXPECT_EQ(deep.max, Vector2(250, 400));
}

TEST_F(ScrollRectTest, AFingerDragsTheListAndTheButtonUnderItIsNotClicked) {
    scroll->inertia = false;
    Swipe({300, 350}, {0, 150}, 5);
    EXPECT_FLOAT_EQ(Offset(), 150);
    EXPECT_EQ(clicks[0], 0) << "the drag took the press away";
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1 - 150.0f / 700);

    Tap({300, 375}); // now item 1 sits there
    EXPECT_EQ(clicks[1], 1);
    // A finger wobbling less than the drag threshold still clicks.
    Swipe({300, 375}, {0, 6}, 2);
    EXPECT_EQ(clicks[1], 2);
    EXPECT_FLOAT_EQ(Offset(), 150);
}

TEST_F(ScrollRectTest, TheListStopsAtItsEnds) {
    scroll->inertia = false;
    Swipe({300, 350}, {0, -200}, 4); // down from the top: nothing above
    EXPECT_FLOAT_EQ(Offset(), 0);
    Swipe({300, 150}, {0, 2000}, 4);
    EXPECT_FLOAT_EQ(Offset(), 700);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0);
    Swipe({300, 150}, {300, 0}, 4); // sideways on a vertical list
    EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->anchoredPosition.x, 0);

    // A list shorter than its view stays at the top.
    content->GetComponent<RectTransform>()->sizeDelta = {0, 200};
    Swipe({300, 350}, {0, 100}, 4);
    EXPECT_FLOAT_EQ(Offset(), 0);
}

TEST_F(ScrollRectTest, ReleasedWhileMovingTheListFliesOnAndSlowsDown) {
    Swipe({300, 150}, {0, 120}, 4);
    const float released = Offset();
    EXPECT_GT(scroll->velocity().y, 0);
    engine.StepFrames(5);
    const float speed = scroll->velocity().y;
    EXPECT_GT(Offset(), released);
    engine.StepFrames(5);
    EXPECT_LT(scroll->velocity().y, speed);
    engine.StepSeconds(5);
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
    const float rest = Offset();
    EXPECT_GT(rest, released);
    EXPECT_LE(rest, 700);

    // Held still before the release: no fling.
    scroll->SetNormalizedPosition({0, 1});
    Swipe({300, 150}, {0, 120}, 4, 60);
    EXPECT_NEAR(Offset(), 120, 1);
    engine.StepFrames(10);
    EXPECT_NEAR(Offset(), 120, 1);

    // A fling that reaches the end stops there.
    Swipe({300, 150}, {0, 250}, 2);
    engine.StepSeconds(5);
    EXPECT_FLOAT_EQ(Offset(), 700);
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
}

TEST_F(ScrollRectTest, TheMouseWheelMovesTheListUnderThePointer) {
    input.MouseMove({300, 250});
    input.Scroll({0, -2}); // towards the user: further down the list
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(Offset(), 2 * scroll->scrollSensitivity);
    input.Scroll({0, 1});
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(Offset(), scroll->scrollSensitivity);
    input.Scroll({0, 5});
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(Offset(), 0);

    input.MouseMove({700, 250}); // off the list
    input.Scroll({0, -2});
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(Offset(), 0);
}

} // namespace
} // namespace bf::test
