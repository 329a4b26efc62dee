#pragma once
// The five layout-placed match buttons (Fire, Reload, Run, Aim, Jump: the order of
// ControlLayout::kFactory and of GetPositionButton::Type) as the match's HUD and the
// layout editor both draw them. A button's stored position is its anchored position on
// the screen canvas, measured from the bottom-right corner for all but Run, which stands
// from the bottom-left corner, beside the movement stick.
#include <array>

#include "platform/core/Math.h"
#include "platform/ui/Sprite.h"

namespace bf {

class GameObject;

namespace menukit {
class MenuBuilder;
}

struct ControlButtonLook {
    const char* name;    // of the object, and of its layout keys
    const char* caption;
    SpriteShape icon;
    float size;          // diameter in canvas units
    Color fill;
    Vector2 anchor;      // the corner its position is measured from
};
extern const std::array<ControlButtonLook, 5> kControlButtons;

// Where the HUD's movement stick stands (from the bottom-left corner) and how wide it
// is, so that Run's factory place lies beside it.
inline constexpr Vector2 kMoveStickCentre{250, 175};
inline constexpr float kMoveStickSize = 220;

// A round button of kind `type` (0..4) under `parent`, a rect filling the screen canvas,
// carrying GetPositionButton: from its first frame on it stands at the stored position.
GameObject* BuildControlButton(menukit::MenuBuilder& ui, GameObject* parent, int type);

} // namespace bf
