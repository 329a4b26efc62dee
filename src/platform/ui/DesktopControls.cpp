/*
 * Plays the on-screen controls from keyboard, mouse and controller by sending virtual pointer
 * events through the EventSystem. Each Update reads the devices, turns them into three stick
 * values and a held state per press, and hands these to the two Drive overloads. Those compare
 * them with the state kept from the previous frame and send only the downs, moves and ups that
 * follow. Each control has its own pointer id, so several can be held at once. OnDisable cancels
 * whatever is still down.
 */
#include "platform/ui/DesktopControls.h"

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"

namespace bf {

namespace {

// Virtual pointer ids: one per stick, then one per press.
constexpr int kStickPointer = kVirtualPointerBase;
// The three sticks take offsets 0 to 2, so presses start at 3 and add their index in presses():
// aim is 3, pause is 10.
constexpr int kPressPointer = kVirtualPointerBase + 3;

// A controller stick with its dead zone cut out and the rest rescaled to reach 1.
Vector2 PadStick(GamepadAxis x, GamepadAxis y, float deadZone) {
    const Vector2 v(Input::GetAxis(x), Input::GetAxis(y));
    const float length = glm::length(v);
    if (length <= deadZone)
        return {0, 0};
    // With a dead zone of 0.2, a length of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, so the value grows
    // from zero at the edge instead of jumping.
    return v / length * std::min(1.0f, (length - deadZone) / (1.0f - deadZone));
}

Vector2 ClampLength(Vector2 v) {
    const float length = glm::length(v);
    return length > 1 ? v / length : v;
}

} // namespace

DesktopControls::DesktopControls() {
    fire = {.mouseButton = kMouseLeft, .padTrigger = GamepadAxis::TriggerRight};
    // Aim taps its control when the button goes down and again when it comes up, so holding the
    // button spans two taps.
    aim = {{.mouseButton = kMouseRight, .padTrigger = GamepadAxis::TriggerLeft}, PressMode::TapOnEachEdge, {}};
    run = {{.key = KeyCode::LeftShift, .altKey = KeyCode::RightShift, .padButton = GamepadButton::LeftStick},
           PressMode::Hold, {}};
    jump = {{.key = KeyCode::Space, .padButton = GamepadButton::A}, PressMode::TapOnPress, {}};
    reload = {{.key = KeyCode::R, .padButton = GamepadButton::X}, PressMode::TapOnPress, {}};
    weapon1 = {{.key = KeyCode::Alpha1, .padButton = GamepadButton::LeftShoulder}, PressMode::TapOnPress, {}};
    weapon2 = {{.key = KeyCode::Alpha2, .padButton = GamepadButton::RightShoulder}, PressMode::TapOnPress, {}};
    pickup = {{.key = KeyCode::E, .padButton = GamepadButton::Y}, PressMode::TapOnPress, {}};
    pause = {{.key = KeyCode::Escape, .padButton = GamepadButton::Start}, PressMode::TapOnPress, {}};
}

// The position in this list selects both the entry of pressDrives_ and the pointer id, so the
// order must stay the same between frames.
std::array<DesktopControls::Press*, DesktopControls::kPresses> DesktopControls::presses() {
    return {&aim, &run, &jump, &reload, &weapon1, &weapon2, &pickup, &pause};
}

// `keys` gates only the keyboard and `locked` only the mouse; controller input counts regardless
// of both. A trigger counts as held past half its travel.
bool DesktopControls::Held(const Binding& b, bool keys, bool locked) const {
    if (keys && ((b.key != KeyCode::None && Input::GetKey(b.key)) ||
                 (b.altKey != KeyCode::None && Input::GetKey(b.altKey))))
        return true;
    if (locked && b.mouseButton >= 0 && Input::GetMouseButton(b.mouseButton))
        return true;
    if (b.padButton != GamepadButton::None && Input::GetGamepadButton(b.padButton))
        return true;
    return b.padTrigger != GamepadAxis::None && Input::GetAxis(b.padTrigger) > 0.5f;
}

// Whether a key or button of the binding went down this frame (it may be up again).
bool DesktopControls::WentDown(const Binding& b, bool keys, bool locked) const {
    if (keys && ((b.key != KeyCode::None && Input::GetKeyDown(b.key)) ||
                 (b.altKey != KeyCode::None && Input::GetKeyDown(b.altKey))))
        return true;
    if (locked && b.mouseButton >= 0 && Input::GetMouseButtonDown(b.mouseButton))
        return true;
    return b.padButton != GamepadButton::None && Input::GetGamepadButtonDown(b.padButton);
}

void DesktopControls::Update() {
    EventSystem* es = engine().Get<EventSystem>();
    if (!es) {
        // Update runs repeatedly, so the static flag keeps this to one warning per process.
        static bool warned = false;
        if (!warned) {
            warned = true;
            spdlog::warn("DesktopControls on '{}': the engine has no EventSystem, so keys and "
                         "controllers press nothing",
                         gameObject().name());
        }
        return;
    }
    const bool keys = !es->keyboardCaptured();
    const bool locked = Cursor::lockState() == CursorLockMode::Locked;

    Vector2 move(0, 0);
    if (keys) {
        auto key = [](KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f; };
        move = {key(KeyCode::D, KeyCode::RightArrow) - key(KeyCode::A, KeyCode::LeftArrow),
                key(KeyCode::W, KeyCode::UpArrow) - key(KeyCode::S, KeyCode::DownArrow)};
        // Makes diagonals no faster than straight lines: W and D give (1, 1), which becomes about
        // (0.71, 0.71). Opposite keys cancel to zero, which cannot be normalized.
        if (move != Vector2(0, 0))
            move = glm::normalize(move);
    }
    // The controller moves the player only when the keyboard gives no direction.
    if (move == Vector2(0, 0))
        move = PadStick(GamepadAxis::LeftX, GamepadAxis::LeftY, stickDeadZone);
    Drive(*es, moveStick.Get(), kStickPointer, move != Vector2(0, 0), move, sticks_[0]);

    // The mouse turns the view at its speed: mouseFullSpeed pixels a second is a full stick.
    const Vector2 pad = PadStick(GamepadAxis::RightX, GamepadAxis::RightY, stickDeadZone);
    Vector2 look = pad;
    const float dt = engine().time().unscaledDeltaTime;
    // At a mouseFullSpeed of 1000 and a dt of 0.02, 10 pixels add 10 / 20 = 0.5 of a stick.
    // Dividing by the frame time makes this a speed, independent of frame rate.
    if (locked && dt > 0 && mouseFullSpeed > 0)
        look += Input::mouseDelta() / (dt * mouseFullSpeed);
    // While the cursor is locked the look stick stays pressed even if the mouse rests; it then
    // returns to the centre instead of being released and pressed again.
    Drive(*es, lookStick.Get(), kStickPointer + 1, locked || pad != Vector2(0, 0), ClampLength(look), sticks_[1]);

    // The fire stick is only pressed at its centre, never deflected.
    Drive(*es, fireStick.Get(), kStickPointer + 2, Held(fire, keys, locked), {0, 0}, sticks_[2]);

    const auto all = presses();
    for (size_t i = 0; i < all.size(); ++i) {
        const bool held = Held(all[i]->binding, keys, locked);
        // A key that went down and up again within one frame (a quick tap on a slow
        // frame, or the driver's press) presses and releases the control.
        const bool tapped = !held && !pressDrives_[i].held && WentDown(all[i]->binding, keys, locked);
        // Worked out before Drive updates the held state, so it is true only on the frame the
        // press begins.
        const bool pausing = all[i] == &pause && (held || tapped) && !pressDrives_[i].held;
        // This call supplies the press; the next one, with held false, supplies the release in the
        // same frame.
        if (tapped)
            Drive(*es, *all[i], kPressPointer + static_cast<int>(i), true, pressDrives_[i]);
        Drive(*es, *all[i], kPressPointer + static_cast<int>(i), held, pressDrives_[i]);
        if (pausing)
            Cursor::SetLockState(CursorLockMode::None);
    }
}

void DesktopControls::Drive(EventSystem& es, Joystick* stick, int pointer, bool active, Vector2 value,
                            StickDrive& st) {
    // The event system lets go of a pointer on its own when the window loses focus; a
    // drive still active then presses again rather than moving a pointer nothing holds.
    if (st.down) {
        const PointerEventData* held = es.pointer(pointer);
        if (!held || !held->pressed)
            st.down = false;
    }
    // A stick that vanishes or is disabled while down is let go here as well, at the last position
    // sent.
    if (!stick || !active || !stick->isActiveAndEnabled()) {
        if (st.down)
            es.PointerUp(pointer, st.at);
        st.down = false;
        return;
    }
    const RectTransform* rt = stick->GetComponent<RectTransform>();
    if (!rt)
        return;
    const Rect r = rt->worldRect();
    // Full deflection reaches half the shorter side: in a 200x100 rectangle, (1, 0) lands 50 to
    // the right of the centre.
    const Vector2 at = r.center() + value * (0.5f * std::min(r.width(), r.height()));
    if (!st.down) {
        // The press always lands on the centre, and any deflection follows as a separate move in
        // the same frame.
        es.PointerDown(pointer, r.center());
        st.down = true;
        st.at = r.center();
    }
    if (at != st.at)
        es.PointerMove(pointer, at);
    st.at = at;
}

// Returns the first active target whose centre is not covered by something outside it, so a key
// cannot press through an overlay. `centre` is overwritten for each candidate and belongs to the
// result only when that is not null.
GameObject* DesktopControls::Reachable(EventSystem& es, const Press& press, Vector2& centre) const {
    for (const Ref<GameObject>& ref : press.targets) {
        GameObject* target = ref.Get();
        if (!target || !target->activeInHierarchy())
            continue;
        centre = RectTransform::PlacementOf(*target).canvasRect().center();
        GameObject* hit = es.RaycastTop(centre);
        if (hit && hit->transform().IsChildOf(target->transform()))
            return target;
    }
    return nullptr;
}

void DesktopControls::Drive(EventSystem& es, Press& press, int pointer, bool held, PressDrive& st) {
    if (held == st.held)
        return;
    // Recorded before a target is looked for, so a press that reaches nothing is not retried while
    // the key stays down.
    st.held = held;
    Vector2 centre;
    const bool tap = press.mode == PressMode::TapOnEachEdge || (press.mode == PressMode::TapOnPress && held);
    if (tap) {
        if (Reachable(es, press, centre)) {
            es.PointerDown(pointer, centre);
            es.PointerUp(pointer, centre);
        }
    } else if (press.mode == PressMode::Hold && held) {
        if (GameObject* target = Reachable(es, press, centre)) {
            es.PointerDown(pointer, centre);
            // Remembered so that the release goes to the point that was pressed, without another
            // search. If nothing was reachable this stays empty and the release sends nothing.
            st.pressed = target;
            st.at = centre;
        }
    } else if (press.mode == PressMode::Hold && st.pressed) {
        es.PointerUp(pointer, st.at);
        st.pressed = nullptr;
    }
}

// Clearing the drives also forgets held keys, so a key still down when the component is enabled
// again counts as a new press.
void DesktopControls::OnDisable() {
    EventSystem* es = engine().Get<EventSystem>();
    for (int i = 0; i < 3; ++i) {
        if (es && sticks_[i].down)
            es->PointerCancel(kStickPointer + i);
        sticks_[i] = {};
    }
    for (size_t i = 0; i < kPresses; ++i) {
        if (es && pressDrives_[i].pressed)
            es->PointerCancel(kPressPointer + static_cast<int>(i));
        pressDrives_[i] = {};
    }
}

} // namespace bf
