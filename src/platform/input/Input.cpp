/*
 * Answers gameplay's input queries from the InputState of the current engine's InputSystem. Each
 * query looks the state up afresh through Current(), so nothing is cached here and a change of
 * current engine takes effect on the next call. The state changes when InputSystem applies its
 * events at the start of a frame. The touch list and typed text are returned by reference into
 * that state, so copy what must outlive the frame.
 */
#include "platform/input/Input.h"

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace bf {

namespace {

const InputState& Current() {
    // Static because callers receive a reference; it also lets every query skip a null check when
    // no engine or input system exists.
    static const InputState none;
    Engine* engine = Engine::CurrentOrNull();
    InputSystem* input = engine ? engine->Get<InputSystem>() : nullptr;
    return input ? input->state() : none;
}

size_t Index(KeyCode key) { return static_cast<size_t>(key); }
size_t Index(GamepadButton button) { return static_cast<size_t>(button); }
// Tested before the lookup in the button queries because bitset's operator[] does not check its
// range; a button of 3 or -1 simply reads as false.
bool ValidMouse(int button) { return button >= 0 && button < kMouseButtonCount; }

} // namespace

bool Input::GetKey(KeyCode key) { return Current().keys[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return Current().keysDown[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return Current().keysUp[Index(key)]; }
// Keyboard keys only: mouse and controller buttons live in separate sets.
bool Input::anyKey() { return Current().keys.any(); }
bool Input::anyKeyDown() { return Current().keysDown.any(); }
const std::string& Input::inputString() { return Current().inputString; }

bool Input::mousePresent() { return Current().mousePresent; }
Vector2 Input::mousePosition() { return Current().mousePosition; }
Vector2 Input::mouseDelta() { return Current().mouseDelta; }
Vector2 Input::mouseScrollDelta() { return Current().scroll; }
bool Input::GetMouseButton(int b) { return ValidMouse(b) && Current().mouse[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidMouse(b) && Current().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidMouse(b) && Current().mouseUp[b]; }

int Input::touchCount() { return static_cast<int>(Current().touches.size()); }
const std::vector<Touch>& Input::touches() { return Current().touches; }

const Touch& Input::GetTouch(int index) {
    static const Touch none;
    const auto& touches = Current().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        spdlog::error("Input::GetTouch({}): there are {} touches; check touchCount() first", index,
                      touches.size());
        return none;
    }
    return touches[index];
}

bool Input::gamepadConnected() { return Current().gamepads > 0; }
float Input::GetAxis(GamepadAxis axis) { return Current().axes[static_cast<size_t>(axis)]; }
bool Input::GetGamepadButton(GamepadButton b) { return Current().pad[Index(b)]; }
bool Input::GetGamepadButtonDown(GamepadButton b) { return Current().padDown[Index(b)]; }
bool Input::GetGamepadButtonUp(GamepadButton b) { return Current().padUp[Index(b)]; }

} // namespace bf
