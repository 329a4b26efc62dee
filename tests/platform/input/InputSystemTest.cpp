/*
 * Feeds events to the input system and checks what game code reads through the static Input,
 * Screen and Cursor calls. Events are queued first and take effect when the engine steps a frame,
 * so each test pushes, steps and then reads. Edges, deltas and typed text last for one frame,
 * while held keys, buttons and axes stay until an event changes them. Most tests push engine
 * events directly; one goes through SDL's queue to cover the translation.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"

namespace bf::test {
namespace {

class InputSystemTest : public ::testing::Test {
public:
    Engine engine{EngineOptions{.seed = 1}};
    // Declared after the engine because members are initialised in that order and this one needs a
    // finished engine.
    InputSystem& input = engine.AddSubsystem<InputSystem>(engine);
};

// What Update reads on each frame of a press: down once, held until the release, up once.
TEST_F(InputSystemTest, KeysGoDownAreHeldAndComeUpOnTheirFrames) {
    // The first two fields are what the test feeds in before the frame, the other three what it
    // must read after it.
    struct Frame {
        bool press, release;
        bool down, held, up;
    };
    const Frame frames[] = {
        {false, false, false, false, false},
        {true, false, true, true, false},
        {false, false, false, true, false},
        {false, true, false, false, true},
        {false, false, false, false, false},
        {true, true, true, false, true}, // a tap within one frame still shows both edges
    };
    // The rows form one sequence: the key state carries over from each row to the next, so their
    // order matters.
    for (const Frame& f : frames) {
        // The press goes in before the release, which makes the row with both a tap and not a
        // release followed by a new press.
        if (f.press)
            input.KeyDown(KeyCode::R);
        if (f.release)
            input.KeyUp(KeyCode::R);
        engine.StepFrames(1);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::R), f.down);
        EXPECT_EQ(Input::GetKey(KeyCode::R), f.held);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::R), f.up);
        EXPECT_FALSE(Input::GetKey(KeyCode::T));
    }
}

TEST_F(InputSystemTest, RepeatsAreNotNewPressesButReachTheEventList) {
    input.KeyDown(KeyCode::Backspace);
    engine.StepFrames(1);
    input.Push({.type = InputEventType::KeyDown, .key = KeyCode::Backspace, .repeat = true});
    input.TypeText("ab");
    engine.StepFrames(1);
    // The key was already held, so the repeat gives no new down edge.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Backspace));
    EXPECT_TRUE(Input::GetKey(KeyCode::Backspace));
    EXPECT_EQ(Input::inputString(), "ab");
    // The list holds the repeat and one text event: "ab" arrives as a single event, not one per
    // letter. The size is asserted because the next line indexes the list.
    ASSERT_EQ(input.frameEvents().size(), 2u);
    EXPECT_TRUE(input.frameEvents()[0].repeat);
    engine.StepFrames(1);
    // Typed text belongs to the frame it arrived in and is gone on the next.
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputSystemTest, TouchesPassThroughTheirPhases) {
    input.TouchDown(0, {100, 100});
    input.TouchDown(1, {900, 300});
    engine.StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    input.TouchMove(0, {130, 90});
    engine.StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the new position minus the old one: (130 - 100, 90 - 100) = (30, -10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -10));
    // A finger without an event in this frame stays listed, as stationary.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    input.TouchUp(1, {900, 300});
    engine.StepFrames(1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended); // listed for its last frame
    engine.StepFrames(1);
    // The ended touch has now left the list. GetTouch takes a place in that list, not a finger id,
    // which is why the id is checked separately.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0); // out of range: an empty touch and a log line
}

TEST_F(InputSystemTest, MouseAndControllerState) {
    input.MouseMove({10, 20});
    input.MouseMove({40, 60});
    input.MouseDown(kMouseRight);
    input.Scroll({0, -1});
    input.Push({.type = InputEventType::GamepadAdded});
    input.SetGamepadAxis(GamepadAxis::TriggerRight, 0.8f);
    input.GamepadDown(GamepadButton::A);
    engine.StepFrames(1);
    EXPECT_TRUE(Input::mousePresent());
    EXPECT_EQ(Input::mousePosition(), Vector2(40, 60));
    // Both moves fall into one frame and are added up: (10, 20) from the origin plus (30, 40)
    // makes (40, 60).
    EXPECT_EQ(Input::mouseDelta(), Vector2(40, 60));
    EXPECT_TRUE(Input::GetMouseButtonDown(kMouseRight));
    EXPECT_FALSE(Input::GetMouseButton(kMouseLeft));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -1));
    EXPECT_TRUE(Input::gamepadConnected());
    EXPECT_FLOAT_EQ(Input::GetAxis(GamepadAxis::TriggerRight), 0.8f);
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));

    // A frame without events clears the deltas and the down edges but keeps what is held.
    engine.StepFrames(1);
    EXPECT_EQ(Input::mouseDelta(), Vector2(0, 0));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
    EXPECT_TRUE(Input::GetMouseButton(kMouseRight));
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::A));
    EXPECT_FALSE(Input::GetGamepadButtonDown(GamepadButton::A));

    // Unplugging the pad lets go of what it held.
    input.Push({.type = InputEventType::GamepadRemoved});
    engine.StepFrames(1);
    EXPECT_FALSE(Input::gamepadConnected());
    // The button held on the first pad event still gets its up edge, so code waiting for a release
    // sees one, and the trigger's axis returns to 0.
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
    EXPECT_FLOAT_EQ(Input::GetAxis(GamepadAxis::TriggerRight), 0);
}

// Records the focus calls in order, so a missing or doubled call shows up in the list.
class FocusProbe : public Component {
public:
    std::vector<bool> focus;
    void OnApplicationFocus(bool focused) override { focus.push_back(focused); }
};

TEST_F(InputSystemTest, LosingFocusLetsGoOfEverythingAndTellsTheGame) {
    auto* probe = engine.CreateGameObject("Probe")->AddComponent<FocusProbe>();
    input.KeyDown(KeyCode::W);
    input.MouseDown(kMouseLeft);
    input.TouchDown(0, {5, 5});
    engine.StepFrames(1);
    // No key, button or touch is released by its own event here; losing focus alone has to do it.
    input.Push({.type = InputEventType::FocusLost});
    engine.StepFrames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetMouseButton(kMouseLeft));
    // The touch is cancelled rather than ended, which lets a game tell an interruption from a
    // lifted finger.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    input.Push({.type = InputEventType::FocusGained});
    engine.StepFrames(1);
    // One call for each change and none for the initial state.
    EXPECT_EQ(probe->focus, (std::vector<bool>{false, true}));
}

TEST_F(InputSystemTest, WindowEventsResizeTheScreenAndQuit) {
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    // A resize event carries the new width and height in its position field.
    input.Push({.type = InputEventType::Resize, .position = {1920, 1080}});
    engine.StepFrames(1);
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_FALSE(engine.quitRequested());
    input.Push({.type = InputEventType::Quit});
    // The request appears once a frame has processed the event.
    engine.StepFrames(1);
    EXPECT_TRUE(engine.quitRequested());
}

// The static calls must also work on an engine without an input system and then give neutral
// values.
TEST(InputWithoutSystem, ReadsNothing) {
    Engine engine;
    engine.StepFrames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
}

// With a window-less but not headless engine the system polls SDL's own queue: events
// pushed there arrive translated, with y turned upward.
TEST(InputFromSdl, TranslatesKeysMouseAndQuit) {
    Engine engine{EngineOptions{.seed = 1, .headless = false}};
    engine.AddSubsystem<InputSystem>(engine);
    // SDL_WasInit returns 0 when the event subsystem is not running, and the pushed events below
    // depend on it.
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        GTEST_SKIP() << "SDL's event subsystem did not start here";

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    // Only the scancode is set, so the key is recognised by its physical place and not by the
    // keyboard layout.
    key.key.keysym.scancode = SDL_SCANCODE_W;
    SDL_PushEvent(&key);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 20;
    motion.motion.xrel = 3;
    motion.motion.yrel = 4;
    SDL_PushEvent(&motion);
    engine.StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    // SDL counts y down from the top: 720 - 20 = 700.
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 700));
    // The delta comes from SDL's relative motion, with y negated, and not from the change in
    // position.
    EXPECT_EQ(Input::mouseDelta(), Vector2(3, -4));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    engine.StepFrames(1);
    EXPECT_TRUE(engine.quitRequested());
}

TEST(KeyCodes, ScancodesMapToThePhysicalKeys) {
    EXPECT_EQ(KeyCodeFromScancode(SDL_SCANCODE_W), KeyCode::W);
    // In SDL's numbering 0 follows 9 instead of preceding 1, so both digits are checked.
    EXPECT_EQ(KeyCodeFromScancode(SDL_SCANCODE_0), KeyCode::Alpha0);
    EXPECT_EQ(KeyCodeFromScancode(SDL_SCANCODE_9), KeyCode::Alpha9);
    EXPECT_EQ(KeyCodeFromScancode(SDL_SCANCODE_F12), KeyCode::F12);
    EXPECT_EQ(KeyCodeFromScancode(SDL_SCANCODE_LSHIFT), KeyCode::LeftShift);
    // The keypad's Enter shares a code with the main one, so a game cannot tell them apart.
    EXPECT_EQ(KeyCodeFromScancode(SDL_SCANCODE_KP_ENTER), KeyCode::Return);
    // A key the engine has no code for gives None.
    EXPECT_EQ(KeyCodeFromScancode(SDL_SCANCODE_APPLICATION), KeyCode::None);
    EXPECT_STREQ(KeyCodeName(KeyCode::LeftShift), "Left Shift");
    // Names are meant for display, so the digit key reads "1" without the prefix of its code.
    EXPECT_STREQ(KeyCodeName(KeyCode::Alpha1), "1");
}

} // namespace
} // namespace bf::test
