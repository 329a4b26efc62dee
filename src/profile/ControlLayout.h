#pragma once
// The anchored positions of the five on-screen buttons on the screen canvas, stored as
// floats under "Default" or "Current", the button name, then "X" or "Y"
// ("DefaultFireX", "CurrentJumpY"). "Default..." holds the factory layout, rewritten at
// every menu start; "Current..." is the player's, copied from it once per install and
// whenever the player restores the default layout.
#include <array>
#include <optional>
#include <string_view>

#include "platform/core/Math.h"
#include "profile/ProfileKeys.h"

namespace bf {

class ControlLayout {
public:
    struct Button {
        std::string_view name;
        float x, y;
        key::Float defaultX, defaultY, currentX, currentY;
    };
    // Factory layout. The X of Aim and Jump are the single-precision values -77.69995f
    // and -77.19995f, not -77.7f and -77.2f: the nearest floats differ.
    static constexpr std::array<Button, 5> kFactory = {{
        {"Fire", -168.0f, 154.0f, key::DefaultFireX, key::DefaultFireY, key::CurrentFireX, key::CurrentFireY},
        {"Reload", -210.0f, 75.0f, key::DefaultReloadX, key::DefaultReloadY, key::CurrentReloadX,
         key::CurrentReloadY},
        {"Run", 57.0f, 85.7f, key::DefaultRunX, key::DefaultRunY, key::CurrentRunX, key::CurrentRunY},
        {"Aim", -77.69995f, 199.8f, key::DefaultAimX, key::DefaultAimY, key::CurrentAimX, key::CurrentAimY},
        {"Jump", -77.19995f, 46.39999f, key::DefaultJumpX, key::DefaultJumpY, key::CurrentJumpX,
         key::CurrentJumpY},
    }};

    // Writes the factory layout into the ten "Default..." keys.
    static void WriteFactoryDefaults();
    // Copies each "Default..." key into the "Current..." key of the same button and axis.
    static void CopyDefaultToCurrent();

    // The player's position of button `type`, an index into kFactory (0 Fire .. 4 Jump),
    // the factory one while no layout was ever stored; none for another type.
    static std::optional<Vector2> Current(int type);
    // Stores it; a type outside 0..4 stores nothing.
    static void SetCurrent(int type, Vector2 position);
};

} // namespace bf
