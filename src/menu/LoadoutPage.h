#pragma once
// The loadout page: the weapon shop and the place where the two weapons a match starts
// with are equipped. Two lists of cards, one per slot (`mainWeaponPage`/`listMainWeapon`
// and `subWeaponPage`/`listSubWeapon`), the detail panel of the selected weapon (icon,
// level, four stat bars with their values) and the summaries of the two equipped weapons
// (laid out as WeaponSummary says; tapping one edits that slot). Selecting a card shows
// the weapon on the preview character and its stats, and equips it in the slot being
// edited when it is owned or on a running trial.
//
// A scene singleton. The menu shows the page while it starts and hides it again on its
// first frame; the page's own first-frame step runs once, the first frame it is shown,
// and from then on every show and hide refreshes it from the store.
#include <vector>

#include "menu/WeaponSummary.h"
#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"
#include "platform/core/RefList.h"
#include "platform/core/Static.h"

namespace bf {

class AdjustPositionItem;
class Image;
class RectTransform;
class Text;
class WeaponInPage;

class LoadoutPage : public Component {
public:
    enum class Type : int32_t { MainWeapon = 0, SubWeapon = 1 };

    static inline StaticRef<LoadoutPage> Instance;

    int idWeapon = 0;               // the weapon selected on the page
    Type type = Type::MainWeapon;   // the slot being edited
    Ref<Text> titleText;
    // The detail panel.
    Ref<Text> levelText;
    Ref<Image> iconGun;
    Ref<AdjustPositionItem> adjustPositionItem;
    // One bar triple and value text per stat: the weapon at level 0, now, and at level 10.
    Ref<RectTransform> minValueDamageRect, currentValueDamageRect, maxValueDamageRect;
    Ref<RectTransform> minValueFireRateRect, currentValueFireRateRect, maxValueFireRateRect;
    Ref<RectTransform> minValueAmmoRect, currentValueAmmoRect, maxValueAmmoRect;
    Ref<RectTransform> minValueMaxAmmoRect, currentValueMaxAmmoRect, maxValueMaxAmmoRect;
    Ref<Text> currentValueDamageText, currentValueFireRateText, currentValueAmmoText, currentValueMaxAmmoText;
    // The page's summaries of the equipped weapons.
    Ref<GameObject> mainWeaponUI, subWeaponUI;
    Ref<GameObject> mainWeaponPage, subWeaponPage;
    RefList<WeaponInPage> listMainWeapon, listSubWeapon;
    bool onceTimeUpdate = true;
    // What the last summary showed: its level, magazine and total ammunition.
    int levelUI = 0;
    float currentValueAmmoUI = 0, currentValueMaxAmmoUI = 0;

    // Stat bars: 740 units at the scale's value, 35 high.
    static constexpr float kBarWidth = 740, kBarHeight = 35;
    static constexpr float kDamageScale = 400, kFireRateScale = 12, kAmmoScale = 150, kMaxAmmoScale = 150;
    // The detail icon sits this far above its placement.
    static constexpr float kIconLift = 80;

    // The stored weapon of a slot; an id outside 0..21 reads as the slot's default (0, 9).
    static int StoredWeapon(Type slot);

    // Sets Instance, binds every card to SetIDWeapon and caches the summaries.
    void Awake() override;
    // Once: the summaries, the page and every sub card.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // With `isStart` the selection is the edited slot's stored weapon first (and that
    // slot's list shown, its card highlighted, the summaries refreshed); then the equip
    // rule, the detail panel, the stat bars and the state of every card.
    void UpdateLoadoutPageUI(bool isStart);
    // Selects weapon `id`: highlight, refresh, click.
    void SetIDWeapon(int id);
    // Edit the main (sub) slot, starting from its stored weapon.
    void ButtonMainWeapon();
    void ButtonSubWeapon();
    // The equip rule of the main (sub) slot: nothing unless the page edits it; `id` goes
    // on the preview, and into the slot when owned or on a running trial.
    void UpdateMainWeaponUI(int id);
    void UpdateSubWeaponUI(int id);

    static void Expose(FieldRegistry::Builder<LoadoutPage>& f);

private:
    const RefList<WeaponInPage>& CurrentList() const;
    void HighlightCard();
    void UpdateEquip(Type slot, int id);
    // The summaries of both slots, the page's and the home page's.
    void RefreshSummaries();
    void ShowSummary(Type slot, int id);
    void UpdateDetail();
    void ButtonSlot(Type slot);

    WeaponSummary mainSummary_, subSummary_;
};

} // namespace bf
