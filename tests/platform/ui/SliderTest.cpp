/*
 * Moves a slider by touch and by direct calls, and collects what its change event reports in a
 * list. SetUp builds the track, fill and handle, connects them and the listener, and steps one
 * frame, so each test starts with a laid-out slider. Touches take effect in the next step, while
 * SetValue raises its event at once.
 */
#include "UITestFixture.h"
#include "platform/ui/Slider.h"

namespace bf::test {
namespace {

class SliderTest : public UITest {
public:
    GameObject* canvas = MakeCanvas("Settings");
    std::vector<float> changes;
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;

    // A 400 × 40 slider at (100, 100): a fill area with its fill, a handle area with its handle.
    void SetUp() override {
        GameObject* go = MakeRect("Volume", canvas, {100, 100}, {400, 40});
        go->AddComponent<Image>();
        slider = go->AddComponent<Slider>();
        // With a zero size the fill's rect is just the span between its anchors. The next line
        // stretches it over the area's height.
        fill = MakeImage("Fill", MakeRect("Fill Area", go, {0, 0}, {400, 40}), {0, 0}, {0, 0})->rectTransform();
        fill->anchorMax = {0, 1};
        handle = MakeImage("Handle", MakeRect("Handle Area", go, {0, 0}, {400, 40}), {0, 0}, {20, 40})->rectTransform();
        handle->pivot = {0.5f, 0.5f};
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
        engine.StepFrames(1);
    }
};

TEST_F(SliderTest, PressAndDragRaiseTheEventWithTheValue) {
    // x 400 lies 300 units along the 400 wide track, hence 0.75.
    input.TouchDown(0, {400, 120});
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    // Both moves wait for the same frame, yet each raises its own event: 0.25 at x 200, then 0.
    input.TouchMove(0, {200, 125});
    input.TouchMove(0, {50, 125}); // past the start: clamped
    input.TouchUp(0, {50, 125});
    engine.StepFrames(1);
    EXPECT_EQ(changes, (std::vector<float>{0.75f, 0.25f, 0.0f}));
    EXPECT_FLOAT_EQ(slider->value(), 0);
}

TEST_F(SliderTest, WholeNumbersBetweenMinAndMax) {
    slider->minValue = 200;
    slider->maxValue = 1400;
    slider->wholeNumbers = true;
    slider->SetValueWithoutNotify(800);
    input.TouchDown(0, {100 + 400 * 0.3337f, 120});
    input.TouchUp(0, {100 + 400 * 0.3337f, 120});
    engine.StepFrames(1);
    // 200 + 0.3337 × 1200 is 600.44, rounded to 600. The silent 800 leaves no entry.
    EXPECT_EQ(changes, (std::vector<float>{600}));
    slider->SetValue(600); // unchanged: no event
    slider->SetValue(5000);
    EXPECT_EQ(changes, (std::vector<float>{600, 1400}));
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
    slider->SetValue(0.25f);
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(fill->worldRect().width(), 100);
    EXPECT_FLOAT_EQ(handle->worldRect().center().x, 200);

    slider->direction = Slider::Direction::RightToLeft;
    engine.StepFrames(1);
    // The fill now grows from the right end at 500, still 100 wide.
    EXPECT_FLOAT_EQ(fill->worldRect().min.x, 400);
    EXPECT_FLOAT_EQ(fill->worldRect().max.x, 500);
}

TEST_F(SliderTest, NotInteractableIgnoresThePointer) {
    slider->SetInteractable(false);
    engine.StepFrames(1);
    // The same press gives 0.75 on an enabled slider.
    input.TouchDown(0, {400, 120});
    engine.StepFrames(1);
    EXPECT_TRUE(changes.empty());
}

} // namespace
} // namespace bf::test
