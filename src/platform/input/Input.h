#pragma once
// What the keyboard, mouse, touches and game controller did, for the current engine, as
// gameplay reads it. Everything is zero and false in an engine without an InputSystem.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace bf {

class Input {
public:
    // --- Keys -----------------------------------------------------------------------------
    static bool GetKey(KeyCode key);     // held
    static bool GetKeyDown(KeyCode key); // went down this frame
    static bool GetKeyUp(KeyCode key);   // went up this frame
    static bool anyKey();
    static bool anyKeyDown();
    static const std::string& inputString(); // UTF-8 typed this frame

    // --- Mouse (screen pixels, origin bottom-left) ----------------------------------------
    static bool mousePresent();              // a mouse has reported since start
    static Vector2 mousePosition();
    static Vector2 mouseDelta();             // relative motion this frame, also while locked
    static Vector2 mouseScrollDelta();
    static bool GetMouseButton(int button);  // kMouseLeft, kMouseRight, kMouseMiddle
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // --- Touches --------------------------------------------------------------------------
    static int touchCount();
    static const Touch& GetTouch(int index); // an empty touch, with a log line, when out of range
    static const std::vector<Touch>& touches();

    // --- Game controller ------------------------------------------------------------------
    static bool gamepadConnected();
    static float GetAxis(GamepadAxis axis);
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);
};

} // namespace bf
