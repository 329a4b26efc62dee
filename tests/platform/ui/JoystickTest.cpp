/*
 * Puts fingers on on-screen sticks and checks the direction each reports. A stick takes the offset
 * of its finger from its centre, divides it by its radius and limits the length to 1; the handle
 * moves along with it. The stick belongs to the finger that pressed it first, until that finger
 * lifts or the stick is deactivated.
 */
#include "UITestFixture.h"
#include "platform/ui/Joystick.h"

namespace bf::test {
namespace {

class JoystickTest : public UITest {
public:
    GameObject* canvas = MakeCanvas("HUD");

    // A 200-unit stick (radius 100) whose centre is `centre`, with a handle.
    Joystick* MakeStick(const std::string& name, Vector2 centre) {
        Image* area = MakeImage(name, canvas, centre - Vector2(100, 100), {200, 200});
        auto* stick = area->gameObject().AddComponent<Joystick>();
        // Built by hand and not with MakeRect, so its anchors and pivot keep their defaults and an
        // anchoredPosition of (0, 0) is the resting place.
        GameObject* handle = engine.CreateGameObject("Handle", &area->transform());
        auto* rt = handle->AddComponent<RectTransform>();
        rt->sizeDelta = {80, 80};
        handle->AddComponent<Image>();
        stick->handle = rt;
        return stick;
    }
};

TEST_F(JoystickTest, ReportsTheDragAndZeroOnRelease) {
    Joystick* stick = MakeStick("Move", {300, 300});
    engine.StepFrames(1);

    input.TouchDown(0, {300, 300});
    engine.StepFrames(1);
    EXPECT_TRUE(stick->isPressed());
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0);

    input.TouchMove(0, {350, 275}); // a small move: sticks follow at once, no drag threshold
    engine.StepFrames(1);
    // The offset over the radius: (350 - 300) / 100 = 0.5 and (275 - 300) / 100 = -0.25.
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(stick->Vertical(), -0.25f);
    EXPECT_EQ(stick->handle->anchoredPosition, Vector2(50, -25));

    input.TouchMove(0, {300, 700}); // far outside: full length, straight up
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0);
    EXPECT_FLOAT_EQ(stick->Vertical(), 1);

    input.TouchUp(0, {300, 700});
    engine.StepFrames(1);
    EXPECT_FALSE(stick->isPressed());
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));
    EXPECT_EQ(stick->handle->anchoredPosition, Vector2(0, 0));
}

TEST_F(JoystickTest, TwoTouchesDriveTwoSticksAtOnce) {
    Joystick* move = MakeStick("Move", {200, 200});
    Joystick* look = MakeStick("Look", {1000, 200});
    engine.StepFrames(1);

    input.TouchDown(0, {200, 200});
    input.TouchDown(1, {1000, 200});
    engine.StepFrames(1);
    // Each finger moves a full radius in its own direction, so a mix-up of pointers would show as
    // swapped axes.
    input.TouchMove(0, {200, 300});
    input.TouchMove(1, {900, 200});
    engine.StepFrames(1);
    EXPECT_EQ(move->Direction(), Vector2(0, 1));
    EXPECT_EQ(look->Direction(), Vector2(-1, 0));

    // Lifting one finger leaves the other stick where its finger holds it.
    input.TouchUp(0, {200, 300});
    engine.StepFrames(1);
    EXPECT_EQ(move->Direction(), Vector2(0, 0));
    EXPECT_EQ(look->Direction(), Vector2(-1, 0));
}

TEST_F(JoystickTest, ASecondFingerOnAHeldStickIsIgnored) {
    Joystick* stick = MakeStick("Move", {300, 300});
    engine.StepFrames(1);
    input.TouchDown(0, {300, 350});
    // Also inside the stick's area, 50 to the left of its centre. If it were heard, the x of the
    // direction would not stay 0.
    input.TouchDown(1, {250, 300});
    input.TouchMove(1, {200, 300});
    engine.StepFrames(1);
    EXPECT_EQ(stick->pointerId(), 0);
    EXPECT_EQ(stick->Direction(), Vector2(0, 0.5f));
    input.TouchUp(1, {200, 300});
    engine.StepFrames(1);
    EXPECT_TRUE(stick->isPressed());
}

TEST_F(JoystickTest, AxisOptionsAndDeadZone) {
    Joystick* stick = MakeStick("Move", {300, 300});
    stick->axisOptions = Joystick::AxisOptions::Horizontal;
    stick->deadZone = 0.2f;
    engine.StepFrames(1);
    input.TouchDown(0, {310, 390});
    engine.StepFrames(1);
    EXPECT_EQ(stick->Direction(), Vector2(0, 0)); // 0.1 across, and the vertical part dropped
    input.TouchMove(0, {360, 390});
    engine.StepFrames(1);
    // 60 / 100 lies past the dead zone and is reported as it is. Stretching the range beyond 0.2
    // would give (0.6 - 0.2) / 0.8 = 0.5 instead.
    EXPECT_EQ(stick->Direction(), Vector2(0.6f, 0));
}

TEST_F(JoystickTest, ValuesFollowTheCanvasScale) {
    // The same stick on a canvas drawn at twice the size reads the same for the same
    // proportional drag.
    canvas->AddComponent<CanvasScaler>()->scaleFactor = 2;
    Joystick* stick = MakeStick("Move", {300, 300}); // centre at (600, 600) on screen
    engine.StepFrames(1);
    input.TouchDown(0, {600, 600});
    // At scale 2 the radius covers 200 on screen, so a drag of 100 reads 100 / 200 = 0.5.
    input.TouchMove(0, {700, 600});
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
}

TEST_F(JoystickTest, DisablingTheStickReleasesIt) {
    Joystick* stick = MakeStick("Move", {300, 300});
    engine.StepFrames(1);
    input.TouchDown(0, {300, 400});
    engine.StepFrames(1);
    // No frame is stepped after this and the finger is still down: the stick must let go within
    // the call, or it would go on reporting straight up.
    stick->gameObject().SetActive(false);
    EXPECT_FALSE(stick->isPressed());
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));
}

} // namespace
} // namespace bf::test
