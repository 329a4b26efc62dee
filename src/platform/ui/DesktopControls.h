#pragma once
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"

namespace bf {

class EventSystem;
class GameObject;
class Joystick;

// Plays the on-screen controls from a keyboard, a mouse and a game controller, so the
// game needs no touch screen. It presses the very sticks and buttons it is bound to,
// through the event system, exactly as a finger would: a covered or hidden control does
// not respond, and gameplay cannot tell a key from a tap. Put it beside the controls it
// drives; docs/controls.md lists the default bindings.
class DesktopControls final : public Component {
public:
    // What presses a control: either key, the mouse button (only while the pointer is
    // locked, when the mouse is not pointing at the UI), the pad button, or the pad
    // trigger past half travel.
    struct Binding {
        KeyCode key = KeyCode::None;
        KeyCode altKey = KeyCode::None;
        int mouseButton = -1;
        GamepadButton padButton = GamepadButton::None;
        GamepadAxis padTrigger = GamepadAxis::None;
    };
    enum class PressMode : uint8_t {
        Hold,          // pressed while held (a press-and-release area)
        TapOnPress,    // a full tap as the binding goes down (a button, without waiting for the release)
        TapOnEachEdge, // a tap as it goes down and another as it comes up (a toggle that follows the hold)
    };
    // An on-screen control: the first of `targets` that a tap at its centre would reach.
    struct Press {
        Binding binding;
        PressMode mode = PressMode::TapOnPress;
        std::vector<Ref<GameObject>> targets;
    };

    DesktopControls(); // the default bindings below

    Ref<Joystick> moveStick; // W A S D and the arrows, or the left stick
    Ref<Joystick> lookStick; // the mouse while the pointer is locked, or the right stick
    Ref<Joystick> fireStick; // held by `fire`
    Binding fire;            // left mouse button, right trigger

    Press aim;      // right mouse button, left trigger (tap on each edge: aims while held)
    Press run;      // Left or Right Shift, left stick click (hold)
    Press jump;     // Space, A
    Press reload;   // R, X
    Press weapon1;  // 1, left shoulder
    Press weapon2;  // 2, right shoulder
    Press pickup;   // E, Y
    Press pause;    // Escape, Start; also frees the pointer so the mouse can work the panel

    float mouseFullSpeed = 1500.0f; // mouse pixels per second that push the look stick all the way
    float stickDeadZone = 0.2f;     // controller sticks read 0 inside this radius

    void Update() override;
    void OnDisable() override;

private:
    struct StickDrive {
        bool down = false;
        Vector2 at{0, 0};
    };
    struct PressDrive {
        bool held = false;
        Ref<GameObject> pressed;
        Vector2 at{0, 0};
    };
    static constexpr size_t kPresses = 8;

    bool Held(const Binding& b, bool keys, bool locked) const;
    bool WentDown(const Binding& b, bool keys, bool locked) const;
    void Drive(EventSystem& es, Joystick* stick, int pointer, bool active, Vector2 value, StickDrive& st);
    void Drive(EventSystem& es, Press& press, int pointer, bool held, PressDrive& st);
    GameObject* Reachable(EventSystem& es, const Press& press, Vector2& centre) const;
    std::array<Press*, kPresses> presses();

    StickDrive sticks_[3];
    PressDrive pressDrives_[kPresses];
};

} // namespace bf
