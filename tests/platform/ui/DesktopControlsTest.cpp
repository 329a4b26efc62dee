#include "UITestFixture.h"
#include "platform/input/Cursor.h"
#include "platform/ui/DesktopControls.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"

namespace bf::test {
namespace {

// A match HUD as the content builds it: two sticks, a fire stick with pointer entries,
// buttons, a run area, and the desktop controls bound to them.
class DesktopControlsTest : public UITest {
public:
    GameObject* hud = MakeCanvas("HUD");
    Joystick* move = MakeStick("Move", {200, 200});
    Joystick* look = MakeStick("Look", {1000, 200});
    Joystick* fire = MakeStick("Fire", {1100, 450});
    int jumps = 0, aims = 0, pauses = 0;
    bool firing = false, running = false;
    Button* jump = MakeButton("Jump", hud, {900, 500}, {80, 80}, &jumps);
    Button* aim = MakeButton("Aim", hud, {800, 500}, {80, 80}, &aims);
    Button* pause = MakeButton("Pause", hud, {1180, 620}, {80, 80}, &pauses);
    EventTrigger* run = MakeRect("Run", hud, {50, 500}, {100, 100})->AddComponent<EventTrigger>();
    DesktopControls* controls = hud->AddComponent<DesktopControls>();

    void SetUp() override {
        run->gameObject().AddComponent<Image>();
        run->AddListener(EventTriggerType::PointerDown, [this](const PointerEventData&) { running = true; });
        run->AddListener(EventTriggerType::PointerUp, [this](const PointerEventData&) { running = false; });
        auto* fireTrigger = fire->gameObject().AddComponent<EventTrigger>();
        fireTrigger->AddListener(EventTriggerType::PointerDown, [this](const PointerEventData&) { firing = true; });
        fireTrigger->AddListener(EventTriggerType::PointerUp, [this](const PointerEventData&) { firing = false; });
        controls->moveStick = move;
        controls->lookStick = look;
        controls->fireStick = fire;
        controls->jump.targets = {&jump->gameObject()};
        controls->aim.targets = {&aim->gameObject()};
        controls->run.targets = {&run->gameObject()};
        controls->pause.targets = {&pause->gameObject()};
        engine.StepFrames(1);
    }

    Joystick* MakeStick(const std::string& name, Vector2 centre) {
        return MakeImage(name, hud, centre - Vector2(80, 80), {160, 160})->gameObject().AddComponent<Joystick>();
    }
    // Keys reach the sticks a frame after they go down: the controls press in Update,
    // the event system delivers at the next frame's start.
    void Hold(KeyCode key) {
        input.KeyDown(key);
        engine.StepFrames(2);
    }
    void Release(KeyCode key) {
        input.KeyUp(key);
        engine.StepFrames(2);
    }
};

TEST_F(DesktopControlsTest, WPushesTheMoveStickForwardAndReleasingItCentresIt) {
    Hold(KeyCode::W);
    EXPECT_TRUE(move->isPressed());
    EXPECT_FLOAT_EQ(move->Vertical(), 1);
    EXPECT_FLOAT_EQ(move->Horizontal(), 0);

    Hold(KeyCode::D); // diagonals keep a length of 1
    EXPECT_NEAR(move->Horizontal(), 0.7071f, 1e-4f);
    EXPECT_NEAR(move->Vertical(), 0.7071f, 1e-4f);

    Release(KeyCode::W);
    Release(KeyCode::D);
    EXPECT_FALSE(move->isPressed());
    EXPECT_EQ(move->Direction(), Vector2(0, 0));
}

TEST_F(DesktopControlsTest, ArrowsAndTheLeftStickMoveToo) {
    Hold(KeyCode::LeftArrow);
    EXPECT_FLOAT_EQ(move->Horizontal(), -1);
    Release(KeyCode::LeftArrow);

    input.SetGamepadAxis(GamepadAxis::LeftY, -0.6f);
    engine.StepFrames(2);
    EXPECT_NEAR(move->Vertical(), -0.5f, 1e-4f); // 0.6 with the 0.2 dead zone cut out
    input.SetGamepadAxis(GamepadAxis::LeftY, 0.1f); // inside the dead zone
    engine.StepFrames(2);
    EXPECT_FALSE(move->isPressed());
}

TEST_F(DesktopControlsTest, KeysTapButtonsAndHoldPressAreas) {
    Hold(KeyCode::Space);
    EXPECT_EQ(jumps, 1); // on the press, not on the release
    Release(KeyCode::Space);
    EXPECT_EQ(jumps, 1);

    Hold(KeyCode::LeftShift);
    EXPECT_TRUE(running);
    engine.StepFrames(10);
    EXPECT_TRUE(running);
    Release(KeyCode::LeftShift);
    EXPECT_FALSE(running);
}

TEST_F(DesktopControlsTest, ALockedMouseFiresAimsAndLooks) {
    // Unlocked, the mouse buttons are for the UI and fire nothing.
    input.MouseMove({640, 360});
    input.MouseDown(kMouseLeft);
    engine.StepFrames(2);
    EXPECT_FALSE(firing);
    input.MouseUp(kMouseLeft);

    Cursor::SetLockState(CursorLockMode::Locked);
    engine.StepFrames(1);
    input.MouseDown(kMouseLeft);
    engine.StepFrames(2);
    EXPECT_TRUE(firing);
    EXPECT_TRUE(fire->isPressed());
    EXPECT_EQ(fire->Direction(), Vector2(0, 0)); // firing does not turn the view by itself
    input.MouseUp(kMouseLeft);
    engine.StepFrames(2);
    EXPECT_FALSE(firing);

    // Aim toggles on the press and again on the release: it aims while held.
    input.MouseDown(kMouseRight);
    engine.StepFrames(2);
    EXPECT_EQ(aims, 1);
    input.MouseUp(kMouseRight);
    engine.StepFrames(2);
    EXPECT_EQ(aims, 2);

    // 6 pixels in one 1/120 s frame is 720 px/s: about half of the full speed of 1500.
    input.MouseLook({6, 0});
    engine.StepFrames(1);
    engine.StepFrames(1);
    EXPECT_NEAR(look->Horizontal(), 720.0f / 1500.0f, 1e-3f);
    engine.StepFrames(2);
    EXPECT_FLOAT_EQ(look->Horizontal(), 0); // the mouse stopped
}

TEST_F(DesktopControlsTest, ALockedMouseStillLooksAfterTheWindowLosesFocusAndGetsItBack) {
    Cursor::SetLockState(CursorLockMode::Locked);
    engine.StepFrames(2);
    ASSERT_TRUE(look->isPressed()); // a locked mouse holds the look stick

    input.Push({.type = InputEventType::FocusLost});
    engine.StepFrames(1);
    input.Push({.type = InputEventType::FocusGained});
    engine.StepFrames(2);

    input.MouseLook({6, 0});
    engine.StepFrames(2);
    EXPECT_TRUE(look->isPressed());
    EXPECT_NEAR(look->Horizontal(), 720.0f / 1500.0f, 1e-3f);
}

TEST_F(DesktopControlsTest, AKeyDownAndUpWithinOneFrameStillPressesItsControl) {
    int runs = 0;
    run->AddListener(EventTriggerType::PointerDown, [&runs](const PointerEventData&) { ++runs; });
    Cursor::SetLockState(CursorLockMode::Locked);
    engine.StepFrames(1);

    input.KeyDown(KeyCode::Space);
    input.KeyUp(KeyCode::Space);
    input.KeyDown(KeyCode::LeftShift);
    input.KeyUp(KeyCode::LeftShift);
    input.MouseDown(kMouseRight);
    input.MouseUp(kMouseRight);
    engine.StepFrames(2);
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(aims, 2) << "a toggle that follows the hold taps on both edges";
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(running) << "a hold pressed and released within the frame ends released";

    input.KeyDown(KeyCode::Escape);
    input.KeyUp(KeyCode::Escape);
    engine.StepFrames(2);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);

    engine.StepFrames(3); // nothing more: each edge pressed once
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(aims, 2);
    EXPECT_EQ(runs, 1);
}

TEST_F(DesktopControlsTest, EscapePausesAndFreesThePointer) {
    Cursor::SetLockState(CursorLockMode::Locked);
    Hold(KeyCode::Escape);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
}

TEST_F(DesktopControlsTest, ACoveredOrHiddenControlDoesNotRespond) {
    MakeImage("Panel", hud, {0, 0}, {1280, 720}); // a pause panel over the whole HUD
    engine.StepFrames(1);
    Hold(KeyCode::Space);
    Hold(KeyCode::W);
    EXPECT_EQ(jumps, 0);
    EXPECT_FALSE(move->isPressed());
    Release(KeyCode::Space);
    Release(KeyCode::W);

    hud->transform().GetChild(hud->transform().childCount() - 1)->gameObject().SetActive(false);
    jump->gameObject().SetActive(false);
    Hold(KeyCode::Space);
    EXPECT_EQ(jumps, 0);
}

TEST_F(DesktopControlsTest, TheFirstReachableTargetTakesThePress) {
    int closes = 0;
    Button* close = MakeButton("Close", hud, {600, 300}, {80, 80}, &closes);
    controls->pause.targets = {&pause->gameObject(), &close->gameObject()};
    pause->gameObject().SetActive(false); // the panel is open: its close button answers Escape
    Hold(KeyCode::Escape);
    EXPECT_EQ(pauses, 0);
    EXPECT_EQ(closes, 1);
}

TEST_F(DesktopControlsTest, TypingInAFieldLeavesTheControlsAlone) {
    auto* field = MakeImage("Name", hud, {400, 300}, {200, 50})->gameObject().AddComponent<InputField>();
    engine.StepFrames(1);
    field->ActivateInputField();
    input.KeyDown(KeyCode::W);
    input.TypeText("w");
    engine.StepFrames(2);
    EXPECT_EQ(field->text(), "w");
    EXPECT_FALSE(move->isPressed());
}

} // namespace
} // namespace bf::test
