/*
 * Turns device events into the per-frame state that Input reads. SDL events are translated into
 * InputEvents by PollSdl, injected ones arrive through Push, and both join the same pending queue.
 * OnFrameBegin clears last frame's edges, polls SDL, then passes the queue through Apply in order
 * and keeps the events in frameEvents_ for other readers. The cursor is synchronised last, so a
 * change made by a focus handler still takes effect in the same frame. Without SDL the polling and
 * cursor calls are skipped, and injected events work unchanged.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/input/Screen.h"

namespace bf {

namespace {

constexpr Uint32 kSdlSystems = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

InputEvent Make(InputEventType type) { return {.type = type}; }

// Keys and buttons of every device: held, and the edges of this frame.
template <size_t N>
void Press(std::bitset<N>& held, std::bitset<N>& down, size_t i) {
    // The edge is set only on a real change, so a second press of a held key adds nothing. Edges
    // are not undone by later events: a key pressed and released within one frame ends with held
    // false but both down and up true, so a quick tap is not lost.
    if (!held[i]) {
        held[i] = true;
        down[i] = true;
    }
}
template <size_t N>
void Lift(std::bitset<N>& held, std::bitset<N>& up, size_t i) {
    // Releasing something that is not held leaves no edge, which makes stray key-ups after a focus
    // loss harmless.
    if (held[i]) {
        held[i] = false;
        up[i] = true;
    }
}

int MouseButtonFromSdl(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return kMouseLeft;
    case SDL_BUTTON_RIGHT: return kMouseRight;
    case SDL_BUTTON_MIDDLE: return kMouseMiddle;
    // Side buttons and the like have no number here; PollSdl drops events that map to -1.
    default: return -1;
    }
}

// SDL's axis and button enumerations run in the same order as ours, one lower.
GamepadAxis AxisFromSdl(Uint8 axis) {
    // The added one skips our None: SDL's left X axis is 0 and becomes LeftX, which is 1. SDL's
    // invalid axis, -1, arrives as 255 in a Uint8 and so maps to None.
    return axis < SDL_CONTROLLER_AXIS_MAX ? static_cast<GamepadAxis>(axis + 1) : GamepadAxis::None;
}
GamepadButton ButtonFromSdl(Uint8 button) {
    // The bound is the last SDL button that has a counterpart here. Newer SDL versions define more
    // after the D-pad, and those become None instead of running past our enumeration.
    return button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT ? static_cast<GamepadButton>(button + 1)
                                                       : GamepadButton::None;
}

// SDL reports window points with y down; the game works in drawable pixels with y up.
Vector2 PixelsPerPoint(Uint32 windowId, const ScreenState& screen) {
    // The ratio differs from 1 on high-density displays: a window of 800 by 600 points with a
    // drawable of 1600 by 1200 gives {2, 2}. An unknown window or a zero size falls back to 1,
    // which also avoids dividing by zero.
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0)
            return {static_cast<float>(screen.width) / static_cast<float>(w),
                    static_cast<float>(screen.height) / static_cast<float>(h)};
    }
    return {1, 1};
}

Vector2 WindowToScreen(Uint32 windowId, int x, int y, const ScreenState& screen) {
    // With that same window, the point (100, 50) becomes (200, 1100): both coordinates are
    // doubled, then y is measured from the bottom, 1200 - 100.
    const Vector2 scale = PixelsPerPoint(windowId, screen);
    return {static_cast<float>(x) * scale.x, static_cast<float>(screen.height) - static_cast<float>(y) * scale.y};
}

} // namespace

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
    // Headless leaves sdl_ false, and that flag guards the SDL calls made for a frame, for the
    // clipboard and on destruction. A failed start below ends in the same state, so the engine
    // runs on with injected input only.
    if (engine.options().headless)
        return;
    if (SDL_InitSubSystem(kSdlSystems) != 0) {
        spdlog::error("input: SDL could not start its event and controller subsystems ({}); "
                      "keyboard, mouse and controllers will not respond",
                      SDL_GetError());
        return;
    }
    sdl_ = true;
}

InputSystem::~InputSystem() {
    if (!sdl_)
        return;
    // Controllers are closed before their subsystem quits, since the handles belong to it.
    // Relative mouse mode is switched off as well, so the pointer is not left captured after this
    // engine is gone.
    for (auto& [id, controller] : controllers_)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
    if (applied_.lockState == CursorLockMode::Locked)
        SDL_SetRelativeMouseMode(SDL_FALSE);
    // Balances the SDL_InitSubSystem call in the constructor; SDL counts these per subsystem, so
    // other users keep theirs running.
    SDL_QuitSubSystem(kSdlSystems);
}

// ---------------------------------------------------------------------------------------
// Injecting

void InputSystem::Push(InputEvent event) { pending_.push_back(std::move(event)); }

void InputSystem::KeyDown(KeyCode key) { Push({.type = InputEventType::KeyDown, .key = key}); }
void InputSystem::KeyUp(KeyCode key) { Push({.type = InputEventType::KeyUp, .key = key}); }
void InputSystem::TypeText(std::string_view utf8) {
    Push({.type = InputEventType::Text, .text = std::string(utf8)});
}

void InputSystem::MouseMove(Vector2 position) {
    // The delta is taken from the last injected position, which starts at (0, 0) and is not
    // touched by real SDL motion. Moving to (10, 5) and then to (30, 5) reports (10, 5) and then
    // (20, 0).
    const Vector2 delta = position - lastInjectedMouse_;
    lastInjectedMouse_ = position;
    Push({.type = InputEventType::MouseMove, .position = position, .delta = delta});
}

void InputSystem::MouseLook(Vector2 delta) {
    // lastInjectedMouse_ stays as it is, so the next MouseMove measures from the same point and
    // clicks still land there.
    Push({.type = InputEventType::MouseMove, .position = lastInjectedMouse_, .delta = delta});
}

void InputSystem::MouseDown(int button) {
    Push({.type = InputEventType::MouseDown, .button = button, .position = lastInjectedMouse_});
}

void InputSystem::MouseUp(int button) {
    Push({.type = InputEventType::MouseUp, .button = button, .position = lastInjectedMouse_});
}

void InputSystem::Scroll(Vector2 delta) { Push({.type = InputEventType::Scroll, .delta = delta}); }

void InputSystem::TouchDown(int finger, Vector2 position) {
    Push({.type = InputEventType::TouchDown, .id = finger, .position = position});
}
void InputSystem::TouchMove(int finger, Vector2 position) {
    Push({.type = InputEventType::TouchMove, .id = finger, .position = position});
}
void InputSystem::TouchUp(int finger, Vector2 position) {
    Push({.type = InputEventType::TouchUp, .id = finger, .position = position});
}

void InputSystem::SetGamepadAxis(GamepadAxis axis, float value) {
    // Takes the game's convention directly, with +y forward; the sign flip for SDL sticks happens
    // in PollSdl only. Apply clamps the value to -1..1.
    Push({.type = InputEventType::GamepadAxis, .axis = axis, .value = value});
}
void InputSystem::GamepadDown(GamepadButton button) {
    Push({.type = InputEventType::GamepadDown, .padButton = button});
}
void InputSystem::GamepadUp(GamepadButton button) {
    Push({.type = InputEventType::GamepadUp, .padButton = button});
}

// ---------------------------------------------------------------------------------------
// This frame

void InputSystem::SetTextInput(bool active) { textInput_ = active; }

std::string InputSystem::ClipboardText() const {
    if (!sdl_ || !SDL_HasClipboardText())
        return {};
    // SDL allocates this string and the caller must release it with SDL_free, so it is copied
    // first.
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

void InputSystem::OnFrameBegin() {
    InputState& s = state_;
    // Only what describes a single frame is reset here: edges, typed text, motion and scroll. Held
    // keys and buttons, axes and the mouse position carry over until an event changes them.
    frameEvents_.clear();
    s.keysDown.reset();
    s.keysUp.reset();
    s.mouseDown.reset();
    s.mouseUp.reset();
    s.padDown.reset();
    s.padUp.reset();
    s.inputString.clear();
    s.mouseDelta = {0, 0};
    s.scroll = {0, 0};
    // A finished touch stays in the list for the whole frame in which it ended, so gameplay can
    // see the Ended or Canceled phase, and is dropped here at the start of the next.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        // The default for a finger that sends nothing this frame; events applied below overwrite
        // it.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }

    if (sdl_) {
        // Desktop SDL turns text entry on whenever its video starts; it is wanted only
        // while a field has focus (it opens the IME and the on-screen keyboard).
        if (SDL_IsTextInputActive() != (textInput_ ? SDL_TRUE : SDL_FALSE))
            textInput_ ? SDL_StartTextInput() : SDL_StopTextInput();
        PollSdl();
    }
    // Handlers of focus changes may inject more; those wait for the next frame.
    std::vector<InputEvent> events = std::move(pending_);
    // A moved-from vector has an unspecified content, so it is emptied explicitly. Iterating over
    // the local vector also means a handler that calls Push cannot invalidate the loop.
    pending_.clear();
    for (InputEvent& e : events) {
        // Apply comes before the move, which would otherwise take the event's text away before it
        // is read.
        Apply(e);
        frameEvents_.push_back(std::move(e));
    }
    ApplyCursor();
}

void InputSystem::Apply(const InputEvent& e) {
    InputState& s = state_;
    auto findTouch = [&](int id) {
        auto it = std::find_if(s.touches.begin(), s.touches.end(),
                               [id](const Touch& t) { return t.fingerId == id; });
        return it == s.touches.end() ? nullptr : &*it;
    };
    // For events of other kinds these indices are 0, the None entry, and go unused. None is never
    // pressed, so a KeyUp or GamepadUp that carries it changes nothing.
    const size_t key = static_cast<size_t>(e.key);
    const size_t pad = static_cast<size_t>(e.padButton);
    const bool validMouse = e.button >= 0 && e.button < kMouseButtonCount;
    switch (e.type) {
    case InputEventType::KeyDown:
        // A repeat makes no new edge here but still reaches frameEvents_, where a text field can
        // use it to repeat a cursor movement or deletion.
        if (e.key != KeyCode::None && !e.repeat)
            Press(s.keys, s.keysDown, key);
        break;
    case InputEventType::KeyUp: Lift(s.keys, s.keysUp, key); break;
    // Appended because several text events can arrive in one frame.
    case InputEventType::Text: s.inputString += e.text; break;
    case InputEventType::MouseMove:
        s.mousePresent = true;
        s.mousePosition = e.position;
        // Summed over the frame, while the position keeps only the latest value.
        s.mouseDelta += e.delta;
        break;
    case InputEventType::MouseDown:
        s.mousePresent = true;
        s.mousePosition = e.position;
        // A button out of range still moves the pointer, but must not index the bitset.
        if (validMouse)
            Press(s.mouse, s.mouseDown, static_cast<size_t>(e.button));
        break;
    case InputEventType::MouseUp:
        s.mousePosition = e.position;
        if (validMouse)
            Lift(s.mouse, s.mouseUp, static_cast<size_t>(e.button));
        break;
    case InputEventType::Scroll: s.scroll += e.delta; break;
    case InputEventType::TouchDown:
        // An id already in the list is restarted in place, so the list holds at most one touch per
        // finger id.
        if (Touch* t = findTouch(e.id))
            *t = Touch{e.id, e.position, {0, 0}, TouchPhase::Began};
        else
            s.touches.push_back(Touch{e.id, e.position, {0, 0}, TouchPhase::Began});
        break;
    case InputEventType::TouchMove:
        if (Touch* t = findTouch(e.id)) {
            // Measured from the previous position before it is overwritten, and summed over the
            // frame: moves from x 10 to 14 and then to 20 give a delta of 10.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // A touch that lands and moves in the same frame stays Began, otherwise gameplay would
            // miss its start.
            if (t->phase != TouchPhase::Began)
                t->phase = TouchPhase::Moved;
        }
        break;
    case InputEventType::TouchUp:
    case InputEventType::TouchCancel:
        if (Touch* t = findTouch(e.id)) {
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = e.type == InputEventType::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
        }
        break;
    case InputEventType::GamepadAdded: s.gamepads++; break;
    case InputEventType::GamepadRemoved:
        // The count is kept from going below zero, as a removal can be injected without a matching
        // addition.
        s.gamepads = std::max(0, s.gamepads - 1);
        // Axes and buttons are shared by all controllers, so they are let go only when the last
        // one leaves. The held buttons are copied into padUp before being cleared, so gameplay
        // sees them released.
        if (s.gamepads == 0) {
            std::fill(std::begin(s.axes), std::end(s.axes), 0.0f);
            s.padUp |= s.pad;
            s.pad.reset();
        }
        break;
    case InputEventType::GamepadAxis:
        if (e.axis != GamepadAxis::None)
            s.axes[static_cast<size_t>(e.axis)] = std::clamp(e.value, -1.0f, 1.0f);
        break;
    case InputEventType::GamepadDown:
        if (e.padButton != GamepadButton::None)
            Press(s.pad, s.padDown, pad);
        break;
    case InputEventType::GamepadUp: Lift(s.pad, s.padUp, pad); break;
    case InputEventType::Resize: {
        ScreenState& screen = Screen::Of(engine_);
        // A dimension of 0 or less becomes 1, so the stored screen size is always positive.
        screen.width = std::max(1, static_cast<int>(e.position.x));
        screen.height = std::max(1, static_cast<int>(e.position.y));
        break;
    }
    case InputEventType::FocusLost:
        // State is released before the engine is told, so focus handlers that read Input already
        // find nothing held.
        ReleaseEverything();
        engine_.SendApplicationFocus(false);
        break;
    case InputEventType::FocusGained: engine_.SendApplicationFocus(true); break;
    case InputEventType::Quit: engine_.RequestQuit(); break;
    }
}

// A window that loses focus never hears the key-ups: let go of everything now so that
// nothing stays held when the player comes back. Pointers the UI holds are cancelled by
// the event system when it sees FocusLost, so no button clicks from it.
void InputSystem::ReleaseEverything() {
    InputState& s = state_;
    // Marked rather than erased, so the cancelled touches remain visible this frame; OnFrameBegin
    // removes them in the next.
    for (Touch& t : s.touches)
        t.phase = TouchPhase::Canceled;
    // Each held set goes into its up set before it is reset; the other way round, no release edge
    // would be recorded. Using |= keeps edges from events applied earlier in the frame.
    s.keysUp |= s.keys;
    s.keys.reset();
    s.mouseUp |= s.mouse;
    s.mouse.reset();
    s.padUp |= s.pad;
    s.pad.reset();
    std::fill(std::begin(s.axes), std::end(s.axes), 0.0f);
    // Forgets which SDL fingers are down. One still on the glass is then ignored by PollSdl until
    // it is lifted and pressed again.
    fingers_.clear();
}

void InputSystem::ApplyCursor() {
    // SDL is called only where the wish differs from what was last applied. Changes made through
    // Cursor during a frame therefore reach the window at the start of the next one.
    const Cursor::State wanted = Cursor::Of(engine_);
    if (sdl_ && wanted.lockState != applied_.lockState)
        SDL_SetRelativeMouseMode(wanted.lockState == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    if (sdl_ && wanted.visible != applied_.visible)
        SDL_ShowCursor(wanted.visible ? SDL_ENABLE : SDL_DISABLE);
    applied_ = wanted;
}

// ---------------------------------------------------------------------------------------
// SDL

int InputSystem::FingerId(long long sdlFinger, bool create) {
    for (auto& [finger, id] : fingers_)
        if (finger == sdlFinger)
            return id;
    // Only a finger-down may create an id. Motion or lifting of an unknown finger returns -1, and
    // the caller drops the event.
    if (!create)
        return -1;
    // The smallest id not held by another finger, as touch screens number them.
    int id = 0;
    // With ids 0 and 2 in use, a new finger gets 1; once all fingers are up, numbering starts
    // again at 0.
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](auto& f) { return f.second == id; }))
        ++id;
    fingers_.emplace_back(sdlFinger, id);
    return id;
}

void InputSystem::OpenController(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        spdlog::warn("input: controller {} could not be opened: {}", deviceIndex, SDL_GetError());
        return;
    }
    // The device index may shift as controllers come and go, while the instance id stays with this
    // connection and is what the removal event carries.
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    for (auto& c : controllers_)
        if (c.first == id) {
            // Opening the same pad again only raises SDL's reference count, so this close drops
            // the extra reference and the stored handle stays valid.
            SDL_GameControllerClose(controller); // SDL reports a pad twice at start-up
            return;
        }
    controllers_.emplace_back(id, controller);
    spdlog::info("input: controller connected: {}", SDL_GameControllerName(controller));
    // Queued instead of counted at once, so that it keeps its place among the other events of this
    // poll.
    pending_.push_back(Make(InputEventType::GamepadAdded));
}

void InputSystem::CloseController(int instanceId) {
    auto it = std::find_if(controllers_.begin(), controllers_.end(),
                           [instanceId](auto& c) { return c.first == instanceId; });
    // Nothing is queued for a pad that was never opened here, which keeps additions and removals
    // paired.
    if (it == controllers_.end())
        return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
    controllers_.erase(it);
    spdlog::info("input: controller disconnected");
    pending_.push_back(Make(InputEventType::GamepadRemoved));
}

void InputSystem::PollSdl() {
    const ScreenState& screen = Screen::Of(engine_);
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (sdlHook_)
            sdlHook_(ev);
        InputEvent e;
        switch (ev.type) {
        case SDL_QUIT: pending_.push_back(Make(InputEventType::Quit)); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            e.type = ev.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
            e.key = KeyCodeFromScancode(ev.key.keysym.scancode);
            e.repeat = ev.key.repeat != 0;
            // Keys without a KeyCode of ours are dropped here, so they do not appear in
            // frameEvents_ either.
            if (e.key != KeyCode::None)
                pending_.push_back(std::move(e));
            break;
        case SDL_TEXTINPUT:
            e.type = InputEventType::Text;
            e.text = ev.text.text;
            pending_.push_back(std::move(e));
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID)
                break; // the touch itself arrives as a finger event
            e.type = InputEventType::MouseMove;
            e.position = WindowToScreen(ev.motion.windowID, ev.motion.x, ev.motion.y, screen);
            // Relative motion gets the same scale and y flip as the position, but no offset: 3
            // right and 4 down at scale 2 becomes (6, -8).
            e.delta = Vector2(static_cast<float>(ev.motion.xrel), -static_cast<float>(ev.motion.yrel)) *
                      PixelsPerPoint(ev.motion.windowID, screen);
            pending_.push_back(std::move(e));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || MouseButtonFromSdl(ev.button.button) < 0)
                break;
            e.type = ev.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseDown : InputEventType::MouseUp;
            e.button = MouseButtonFromSdl(ev.button.button);
            e.position = WindowToScreen(ev.button.windowID, ev.button.x, ev.button.y, screen);
            pending_.push_back(std::move(e));
            break;
        case SDL_MOUSEWHEEL:
            e.type = InputEventType::Scroll;
            e.delta = {ev.wheel.preciseX, ev.wheel.preciseY};
            // SDL marks wheels whose direction the system reverses; negating undoes that, so the
            // sign means the same on every setup.
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                e.delta = -e.delta;
            pending_.push_back(std::move(e));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool down = ev.type == SDL_FINGERDOWN;
            const int id = FingerId(static_cast<long long>(ev.tfinger.fingerId), down);
            if (id < 0)
                break;
            e.type = down ? InputEventType::TouchDown
                          : ev.type == SDL_FINGERUP ? InputEventType::TouchUp : InputEventType::TouchMove;
            e.id = id;
            // SDL gives finger positions as fractions of the window with y down. On a screen 1200
            // pixels high, a y of 0.25 becomes 900 from the bottom.
            e.position = {ev.tfinger.x * static_cast<float>(screen.width),
                          (1.0f - ev.tfinger.y) * static_cast<float>(screen.height)};
            // The id was looked up above, so the mapping can go now and the number is free for the
            // next finger.
            if (ev.type == SDL_FINGERUP)
                std::erase_if(fingers_, [id](auto& f) { return f.second == id; });
            pending_.push_back(std::move(e));
            break;
        }
        // The field means different things in these two events: a device index when added, an
        // instance id when removed.
        case SDL_CONTROLLERDEVICEADDED: OpenController(ev.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: CloseController(ev.cdevice.which); break;
        case SDL_CONTROLLERAXISMOTION:
            e.type = InputEventType::GamepadAxis;
            e.axis = AxisFromSdl(ev.caxis.axis);
            // The raw range is lopsided: -32768 / 32767 falls just below -1 and is clamped. For a
            // stick pushed fully forward, the flip below then turns that -1 into +1.
            e.value = std::clamp(static_cast<float>(ev.caxis.value) / 32767.0f, -1.0f, 1.0f);
            if (e.axis == GamepadAxis::LeftY || e.axis == GamepadAxis::RightY)
                e.value = -e.value; // SDL's sticks read positive toward the player
            pending_.push_back(std::move(e));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            e.type = ev.type == SDL_CONTROLLERBUTTONDOWN ? InputEventType::GamepadDown
                                                         : InputEventType::GamepadUp;
            e.padButton = ButtonFromSdl(ev.cbutton.button);
            if (e.padButton != GamepadButton::None)
                pending_.push_back(std::move(e));
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                int w = ev.window.data1, h = ev.window.data2;
                SDL_Window* window = SDL_GetWindowFromID(ev.window.windowID);
                // The event reports window points; an OpenGL window is asked for its drawable size
                // instead, because screen sizes here are pixels. Other windows keep the reported
                // size.
                if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL))
                    SDL_GL_GetDrawableSize(window, &w, &h);
                e.type = InputEventType::Resize;
                e.position = {static_cast<float>(w), static_cast<float>(h)};
                pending_.push_back(std::move(e));
                break;
            }
            case SDL_WINDOWEVENT_FOCUS_LOST: pending_.push_back(Make(InputEventType::FocusLost)); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: pending_.push_back(Make(InputEventType::FocusGained)); break;
            default: break;
            }
            break;
        default: break;
        }
    }
}

} // namespace bf
