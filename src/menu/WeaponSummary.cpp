/*
 * Caches the widgets of a weapon summary and fills them from the stored level and ammunition
 * figures. From comes first; Show then computes the values, writes whichever widgets were found
 * and hands the values back to the caller.
 */
#include "menu/WeaponSummary.h"

#include <string>

#include "menu/AdjustPositionItem.h"
#include "menu/PriceButton.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/Prefs.h"

namespace bf {

WeaponSummary WeaponSummary::From(GameObject* summary) {
    WeaponSummary s;
    // Without a summary object each reference stays empty, and Show still returns its values.
    if (!summary)
        return s;
    s.adjust = summary->GetComponent<AdjustPositionItem>();
    s.highlight = ChildAt(summary, 0);
    if (GameObject* icon = ChildAt(summary, 1))
        s.icon = icon->GetComponent<Image>();
    s.levelText = TextAt(ChildAt(summary, 2, 0, 1));
    s.ammoText = TextAt(ChildAt(summary, 3, 0));
    return s;
}

WeaponSummary::Values WeaponSummary::ValuesOf(int id) {
    const int level = Prefs::Get(key::LevelWeapon[id]);
    // Both figures grow linearly with the level: a minimum of 20 and a unit of 2 give 26 at level
    // 3.
    const auto l = static_cast<float>(level);
    return {level, Prefs::Get(key::AmmoMin[id]) + Prefs::Get(key::UnitAmmo[id]) * l,
            Prefs::Get(key::MaxAmmoMin[id]) + Prefs::Get(key::UnitMaxAmmo[id]) * l};
}

WeaponSummary::Values WeaponSummary::Show(int id, const std::vector<Sprite>& icons) const {
    const Values v = ValuesOf(id);
    if (adjust)
        adjust->AdjustPosition(id);
    // An id without an icon keeps the sprite shown before.
    if (icon && id >= 0 && id < static_cast<int>(icons.size()))
        icon->sprite = icons[static_cast<size_t>(id)];
    if (levelText)
        levelText->text = "LV." + std::to_string(v.level + 1);
    // The subtraction comes before the truncation: magazine 22.5 of total 60 reads "22/37".
    if (ammoText)
        ammoText->text =
            std::to_string(static_cast<int>(v.magazine)) + "/" + std::to_string(static_cast<int>(v.total - v.magazine));
    return v;
}

void WeaponSummary::Highlight(bool on) const {
    if (highlight)
        highlight->SetActive(on);
}

} // namespace bf
