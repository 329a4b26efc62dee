#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/input/Gamepad.h"
#include "platform/input/KeyCode.h"

namespace bf {

enum class InputEventType : uint8_t {
    KeyDown, KeyUp, Text,
    MouseMove, MouseDown, MouseUp, Scroll,
    TouchDown, TouchMove, TouchUp, TouchCancel,
    GamepadAdded, GamepadRemoved, GamepadAxis, GamepadDown, GamepadUp,
    Resize, FocusLost, FocusGained, Quit,
};

// Mouse buttons as Input numbers them.
inline constexpr int kMouseLeft = 0, kMouseRight = 1, kMouseMiddle = 2, kMouseButtonCount = 3;

// One device event, from SDL or injected by a test or the automation driver; both reach
// the game the same way. Positions are screen pixels with the origin at the bottom-left.
struct InputEvent {
    InputEventType type = InputEventType::KeyDown;
    KeyCode key = KeyCode::None;  // KeyDown, KeyUp
    bool repeat = false;          // KeyDown from holding the key: not a new press
    int button = 0;               // MouseDown, MouseUp: kMouseLeft…
    int id = 0;                   // Touch…: the finger
    Vector2 position{0, 0};       // Mouse…, Touch…; Resize: the new size
    Vector2 delta{0, 0};          // MouseMove: relative motion (also while locked); Scroll
    GamepadAxis axis = GamepadAxis::None;
    GamepadButton padButton = GamepadButton::None;
    float value = 0;              // GamepadAxis
    std::string text{};           // Text: UTF-8 typed by the keyboard or an IME
};

} // namespace bf
