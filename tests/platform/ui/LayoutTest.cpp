/*
 * Builds small canvases with the fixture's helpers and compares the rectangles RectTransform
 * reports with positions worked out by hand. The parameterised test sets the screen size, lays out
 * one corner-anchored button and steps a frame before it reads the result and asks the event
 * system what lies under the same point. The other tests read worldRect() or position() straight
 * after changing fields, with no frame in between, except for the resize, whose new size arrives
 * as an input event and takes effect in the next step.
 */
#include <cmath>

#include "UITestFixture.h"

namespace bf::test {
namespace {

class LayoutTest : public UITest {};

// The factory place of the fire button: anchored to the bottom-right corner at
// (-168, 154) on a canvas laid out for 1280 × 720, blending width and height evenly.
struct Window {
    int width, height;
    Vector2 centre; // where the button's centre lands, in screen pixels
    float size;     // its side on screen
};

class AnchoredOnEveryScreen : public LayoutTest, public ::testing::WithParamInterface<Window> {};

TEST_P(AnchoredOnEveryScreen, LandsWhereTheReferenceResolutionSays) {
    const Window w = GetParam();
    Screen::SetSize(w.width, w.height);
    GameObject* canvas = MakeCanvas("HUD");
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    GameObject* fire = engine.CreateGameObject("Fire", &canvas->transform());
    auto* rt = fire->AddComponent<RectTransform>();
    // Both anchors sit on one point, so sizeDelta is the plain size. The pivot keeps its default,
    // and the expected centres hold only while that default is the middle of the rect.
    rt->anchorMin = rt->anchorMax = {1, 0};
    rt->anchoredPosition = {-168, 154};
    rt->sizeDelta = {120, 120};
    fire->AddComponent<Image>();
    fire->AddComponent<Button>();
    engine.StepFrames(1);

    const Rect r = rt->worldRect();
    EXPECT_NEAR(r.center().x, w.centre.x, 0.01f);
    EXPECT_NEAR(r.center().y, w.centre.y, 0.01f);
    EXPECT_NEAR(r.width(), w.size, 0.01f);
    // And a tap there presses it.
    EXPECT_EQ(events.RaycastTop(w.centre), fire);
}

// The square root is the even blend of both ratios: 1.828 for the width and 1.5 for the height
// give about 1.656, so the button is about 198.7 pixels wide with its centre near (2061.8, 255).
const float kPhone = std::sqrt(2340.0f / 1280.0f * 1080.0f / 720.0f); // the blended scale at 2340 × 1080

// At 1920 × 1080 both ratios are 1.5, so the centre is (1920 - 252, 231) and the side 180.
INSTANTIATE_TEST_SUITE_P(Windows, AnchoredOnEveryScreen,
                         ::testing::Values(Window{1280, 720, {1112, 154}, 120},
                                           Window{2560, 1440, {2224, 308}, 240},
                                           Window{1920, 1080, {1668, 231}, 180},
                                           Window{2340, 1080, {2340 - 168 * kPhone, 154 * kPhone}, 120 * kPhone}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(LayoutTest, StretchedChildrenFollowTheirParentAndItsMargins) {
    GameObject* canvas = MakeCanvas("Menu");
    GameObject* page = MakeRect("Page", canvas, {100, 50}, {600, 400});
    auto* bar = engine.CreateGameObject("Bar", &page->transform())->AddComponent<RectTransform>();
    bar->anchorMin = {0, 1};
    bar->anchorMax = {1, 1};
    bar->pivot = {0.5f, 1};
    bar->sizeDelta = {-20, 60}; // 10 in from each side, 60 high, along the top
    // The page spans (100, 50) to (700, 450), so the bar is 600 - 20 = 580 wide and hangs 60 down
    // from y 450.
    EXPECT_EQ(bar->worldRect(), (Rect{{110, 390}, {690, 450}}));

    bar->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 300);
    EXPECT_FLOAT_EQ(bar->worldRect().width(), 300);
    EXPECT_FLOAT_EQ(bar->worldRect().center().x, 400);
    EXPECT_EQ(bar->rect(), (Rect{{-150, -60}, {150, 0}})); // about its pivot
}

TEST_F(LayoutTest, LocalScaleScalesAboutThePivotDownTheTree) {
    GameObject* canvas = MakeCanvas("HUD");
    GameObject* panel = MakeRect("Panel", canvas, {100, 100}, {200, 200});
    panel->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    panel->GetComponent<RectTransform>()->anchoredPosition = {200, 200}; // centre at (200, 200)
    panel->transform().SetLocalScale({2, 0.5f, 1});
    GameObject* child = MakeRect("Child", panel, {0, 0}, {50, 50});
    // Unscaled, the panel spans 100 to 300 both ways. About (200, 200) its half-width grows to 200
    // and its half-height shrinks to 50.
    EXPECT_EQ(panel->GetComponent<RectTransform>()->worldRect(), (Rect{{0, 150}, {400, 250}}));
    EXPECT_EQ(child->GetComponent<RectTransform>()->worldRect(), (Rect{{0, 150}, {100, 175}}));

    // Placing the child by a screen point undoes the parent's scale.
    child->GetComponent<RectTransform>()->SetPosition({200, 200});
    EXPECT_EQ(child->GetComponent<RectTransform>()->position(), Vector2(200, 200));
    // The child's origin is the panel's scaled corner (0, 150), so the offsets are 200 / 2 and
    // (200 - 150) / 0.5.
    EXPECT_EQ(child->GetComponent<RectTransform>()->anchoredPosition, Vector2(100, 100));
}

TEST_F(LayoutTest, AResizedWindowMovesCornerAnchoredElements) {
    GameObject* canvas = MakeCanvas("HUD");
    auto* corner = engine.CreateGameObject("Corner", &canvas->transform())->AddComponent<RectTransform>();
    corner->anchorMin = corner->anchorMax = {1, 1};
    corner->anchoredPosition = {-50, -50};
    EXPECT_EQ(corner->position(), Vector2(1230, 670));
    // For this event type, position carries the new window size.
    input.Push({.type = InputEventType::Resize, .position = {800, 600}});
    engine.StepFrames(1);
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(corner->position(), Vector2(750, 550));
}

} // namespace
} // namespace bf::test
