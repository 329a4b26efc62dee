#pragma once
// The summary of an equipped weapon (the loadout page's and the home page's main and sub
// slots): an AdjustPositionItem on the summary object, child 0 its highlight, child 1 the
// icon image, child 2/0/1 the level text and child 3/0 the ammunition text. Cached once
// from the object; every widget may be missing.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"

namespace bf {

class AdjustPositionItem;
class GameObject;
class Image;
class Text;

struct WeaponSummary {
    // What a summary shows for a weapon: its level L, magazine and total ammunition.
    struct Values {
        int level = 0;
        float magazine = 0, total = 0;
    };

    Ref<AdjustPositionItem> adjust;
    Ref<GameObject> highlight;
    Ref<Image> icon;
    Ref<Text> levelText, ammoText;

    static WeaponSummary From(GameObject* summary);
    static Values ValuesOf(int idWeapon);

    // Places and sets the icon, "LV." + (L + 1) (a level-10 weapon reads "LV.11") and
    // magazine "/" (total - magazine), both truncated toward zero ("20/40").
    Values Show(int idWeapon, const std::vector<Sprite>& icons) const;
    void Highlight(bool on) const;
};

} // namespace bf
