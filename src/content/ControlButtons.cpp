/*
 * Builds a match button by pairing two tables under one type number: the look table here gives
 * name, icon, size and colour, and ControlLayout::kFactory gives the starting place. The root
 * object carries the fill and GetPositionButton, while the rim, icon and caption are children that
 * leave touches to it.
 */
#include "content/ControlButtons.h"

#include "content/MenuBuilder.h"
#include "menu/GetPositionButton.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "profile/ControlLayout.h"

namespace bf {

using namespace menukit;

constexpr Color kButtonFill{0.10f, 0.13f, 0.20f, 0.75f};

// Sizes that keep the factory layout's rects (what a finger hits) apart.
const std::array<ControlButtonLook, 5> kControlButtons{{
    {"Fire", "FIRE", SpriteShape::Crosshair, 88, {0.75f, 0.22f, 0.18f, 0.85f}, {1, 0}},
    {"Reload", "RELOAD", SpriteShape::Ring, 68, kButtonFill, {1, 0}},
    {"Run", "RUN", SpriteShape::Triangle, 84, kButtonFill, {0, 0}},
    {"Aim", "AIM", SpriteShape::Crosshair, 84, kButtonFill, {1, 0}},
    {"Jump", "JUMP", SpriteShape::Plus, 84, kButtonFill, {1, 0}},
}};
// Checks only the counts: rows in a different order still compile, and give a look another
// button's place.
static_assert(kControlButtons.size() == ControlLayout::kFactory.size());

// `type` indexes both tables unchecked, so it must be 0 to 4.
GameObject* BuildControlButton(MenuBuilder& ui, GameObject* parent, int type) {
    const ControlButtonLook& look = kControlButtons[static_cast<size_t>(type)];
    const ControlLayout::Button& factory = ControlLayout::kFactory[static_cast<size_t>(type)];
    GameObject* go = ui.Rect(look.name, parent, look.anchor, {factory.x, factory.y}, {look.size, look.size});
    ui.Paint(go, look.fill, SpriteShape::Circle);
    ui.Paint(ui.Inset("Rim", go, 0), Color(1, 1, 1, 0.45f), SpriteShape::Ring)->raycastTarget = false;
    // Fire, 88 across, gets an icon of about 37, raised by 7 to leave room for the caption.
    const float icon = look.size * 0.42f;
    ui.Paint(ui.Rect("Icon", go, {0.5f, 0.5f}, {0, look.size * 0.08f}, {icon, icon}), kText, look.icon)
        ->raycastTarget = false;
    Text* caption = ui.Label("Caption", go, look.caption, look.size < 80 ? 12 : 14, TextAnchor::LowerCenter);
    caption->GetComponent<RectTransform>()->sizeDelta = {-look.size * 0.2f, -look.size * 0.2f};
    caption->raycastTarget = false;
    go->AddComponent<GetPositionButton>()->type = static_cast<GetPositionButton::Type>(type);
    return go;
}

} // namespace bf
