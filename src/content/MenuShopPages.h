#pragma once
// The menu's shop, built into the pages the menu scene made: the weapon summaries, the
// loadout page (two card lists, the detail panel with its stat bars), the skin page (one
// card per skin) and the picture of the preview character, which the preview's camera
// draws into a render texture shown over the pages' opaque background.
#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace bf {

class GameObject;
class MainMenu;
struct ItemLooks;

namespace menukit {
class MenuBuilder;
}

// A slot summary, laid out as WeaponSummary says, captioned "MAIN" or "SUB"; a button,
// bound by the caller.
GameObject* BuildWeaponSummary(menukit::MenuBuilder& ui, GameObject* parent, const std::string& name, Vector2 at,
                               Vector2 offset, Vector2 size, const std::string& caption);
// The preview's picture (texture 0: an empty stage), `width` wide at `x` from the page's
// centre, from `top` below the page's top to 4 above its bottom.
void BuildPreviewPicture(menukit::MenuBuilder& ui, GameObject* page, float x, float width, float top,
                         uint32_t texture);
void BuildLoadoutPage(menukit::MenuBuilder& ui, GameObject* page, MainMenu* menu, const ItemLooks& looks,
                      uint32_t previewTexture);
void BuildSkinPage(menukit::MenuBuilder& ui, GameObject* page, MainMenu* menu, const ItemLooks& looks,
                   uint32_t previewTexture);

} // namespace bf
