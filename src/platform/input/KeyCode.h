#pragma once
#include <cstdint>

namespace bf {

// Keys of a hardware keyboard, by physical position (W is the key left of E on every
// layout), so movement keys stay where the hand expects them.
enum class KeyCode : uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, Comma, Period, Slash,
    Count
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// The key of an SDL scancode, None for keys the game has no name for.
KeyCode KeyCodeFromScancode(int scancode);
// "W", "Left Shift", "F5"… for menus and the controls page.
const char* KeyCodeName(KeyCode key);

} // namespace bf
