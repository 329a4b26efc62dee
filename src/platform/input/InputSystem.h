#pragma once
// Devices of one engine: keyboard, mouse, touches and game controllers. When the engine
// has a window this is the one place that polls SDL's event queue (the renderer owns the
// window but reads nothing from the queue); headless, tests and the automation driver
// inject the same events instead. Either way events are applied at the start of a frame,
// so every Update of that frame sees the same state. Read it through `Input`.
//
// [SECTION] Injecting   Push, KeyDown, TypeText, MouseMove, TouchDown, SetGamepadAxis…
// [SECTION] This frame  frameEvents, text entry, clipboard
#include <bitset>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/input/Cursor.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

union SDL_Event;

namespace bf {

class Engine;

// What the devices hold this frame; `Input` reads it.
struct InputState {
    std::bitset<kKeyCodeCount> keys, keysDown, keysUp;
    std::string inputString;
    Vector2 mousePosition{0, 0}, mouseDelta{0, 0}, scroll{0, 0};
    bool mousePresent = false;
    std::bitset<kMouseButtonCount> mouse, mouseDown, mouseUp;
    std::vector<Touch> touches;
    float axes[kGamepadAxisCount] = {};
    std::bitset<kGamepadButtonCount> pad, padDown, padUp;
    int gamepads = 0;
};

class InputSystem final : public Subsystem {
public:
    explicit InputSystem(Engine& engine);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // --- [SECTION] Injecting ---------------------------------------------------------------
    // Queued and applied at the start of the next frame, in order, as SDL's events are.
    void Push(InputEvent event);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void TypeText(std::string_view utf8);
    // The mouse moves to a screen position (delta from the last one).
    void MouseMove(Vector2 position);
    // Relative motion without moving the pointer: what a locked mouse reports.
    void MouseLook(Vector2 delta);
    void MouseDown(int button = kMouseLeft); // at the last position given to MouseMove
    void MouseUp(int button = kMouseLeft);
    void Scroll(Vector2 delta);
    void TouchDown(int finger, Vector2 position);
    void TouchMove(int finger, Vector2 position);
    void TouchUp(int finger, Vector2 position);
    void SetGamepadAxis(GamepadAxis axis, float value);
    void GamepadDown(GamepadButton button);
    void GamepadUp(GamepadButton button);

    // --- [SECTION] This frame --------------------------------------------------------------
    // Every event applied this frame, in order (key repeats and typed text included):
    // the event system and text fields read them.
    const std::vector<InputEvent>& frameEvents() const { return frameEvents_; }
    // Asks for keyboard text (and, on touch devices, the on-screen keyboard) while a text
    // field has focus.
    void SetTextInput(bool active);
    std::string ClipboardText() const;
    const InputState& state() const { return state_; }
    // Sees every SDL event this system polls, before it is translated: the window's
    // owner uses it for its own keys (the fullscreen toggle) without polling twice.
    void SetSdlEventHook(std::function<void(const SDL_Event&)> hook) { sdlHook_ = std::move(hook); }

    void OnFrameBegin() override;

private:
    void Apply(const InputEvent& e);
    void ReleaseEverything();
    void PollSdl();
    void ApplyCursor();
    void OpenController(int deviceIndex);
    void CloseController(int instanceId);
    int FingerId(long long sdlFinger, bool create);

    Engine& engine_;
    bool sdl_ = false;  // SDL's event and controller subsystems are ours to use
    InputState state_;
    std::vector<InputEvent> pending_, frameEvents_;
    Vector2 lastInjectedMouse_{0, 0};
    std::vector<std::pair<long long, int>> fingers_;   // SDL finger → our finger id
    std::vector<std::pair<int, void*>> controllers_;    // instance id → SDL_GameController
    Cursor::State applied_{CursorLockMode::None, true};
    bool textInput_ = false;
    std::function<void(const SDL_Event&)> sdlHook_;
};

} // namespace bf
