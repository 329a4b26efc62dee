#pragma once
#include <cstdint>

namespace bf {

// A game controller as SDL's GameController API maps it (an Xbox-style layout).
// Sticks read -1..1 with +y pushed away from the player (forward); triggers 0..1.
enum class GamepadAxis : uint8_t { None, LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

enum class GamepadButton : uint8_t {
    None,
    A, B, X, Y,
    Back, Guide, Start,
    LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};

inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);
inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

} // namespace bf
