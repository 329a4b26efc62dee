/*
 * Keeps the weapon page, the stored loadout and the home page's summaries in step. A tapped card
 * or slot button sets the selection, and UpdateLoadoutPageUI then runs the equip step, which may
 * write to Prefs, before it redraws the detail panel and the cards. A refresh with isStart reloads
 * the selection from Prefs, which drops a weapon that was selected but not equipped. Awake builds
 * the summary objects that Start and the later refreshes fill.
 */
#include "menu/LoadoutPage.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "menu/AdjustPositionItem.h"
#include "menu/MainMenu.h"
#include "menu/SoundManager.h"
#include "menu/WeaponInPage.h"
#include "menu/WeaponPreview.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/Prefs.h"
#include "profile/WeaponCatalogue.h"

namespace bf {

namespace {

// The empty list is static so that the returned reference stays valid when there is no menu.
const std::vector<Sprite>& Icons() {
    static const std::vector<Sprite> none;
    return MainMenu::Instance ? MainMenu::Instance->listIconGun : none;
}

// Up to 7 significant digits, without trailing zeros ("5.45", "20").
std::string General(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

// A value at or above its scale fills the bar. On a scale of 400, a value of 100 gives 740 x 100 /
// 400 = 185 units, and 500 is held at 740.
void SetBar(const Ref<RectTransform>& bar, float value, float scale) {
    if (!bar)
        return;
    bar->SetSizeWithCurrentAnchors(RectAxis::Horizontal,
                                   std::clamp(LoadoutPage::kBarWidth * value / scale, 0.0f, LoadoutPage::kBarWidth));
    bar->SetSizeWithCurrentAnchors(RectAxis::Vertical, LoadoutPage::kBarHeight);
}

} // namespace

int LoadoutPage::StoredWeapon(Type slot) {
    const bool main = slot == Type::MainWeapon;
    const int id = Prefs::Get(main ? key::MainWeapon : key::SubWeapon);
    if (id >= 0 && id < WeaponCatalogue::kWeaponCount)
        return id;
    return main ? 0 : 9;
}

void LoadoutPage::Awake() {
    Instance = this;
    for (const RefList<WeaponInPage>* list : {&listMainWeapon, &listSubWeapon})
        for (WeaponInPage* card : *list)
            if (auto* button = card->GetComponent<Button>())
                button->onClick.AddListener(this, &LoadoutPage::SetIDWeapon, card->idWeapon);
    mainSummary_ = WeaponSummary::From(mainWeaponUI);
    subSummary_ = WeaponSummary::From(subWeaponUI);
}

void LoadoutPage::Start() {
    if (!onceTimeUpdate)
        return;
    // Each ShowSummary moves the highlight to its own slot, so the sub slot is marked after these
    // two calls. The refresh that follows puts the highlight back on the slot being edited.
    ShowSummary(Type::MainWeapon, StoredWeapon(Type::MainWeapon));
    ShowSummary(Type::SubWeapon, StoredWeapon(Type::SubWeapon));
    UpdateLoadoutPageUI(true);
    for (WeaponInPage* card : listSubWeapon) {
        card->CheckBuy();
        card->CheckUpgrade();
    }
    // Cleared last, so that OnEnable, which comes before Start on the first show, does nothing
    // until the first refresh is done.
    onceTimeUpdate = false;
}

void LoadoutPage::OnEnable() {
    if (!onceTimeUpdate)
        UpdateLoadoutPageUI(true);
}

void LoadoutPage::OnDisable() {
    // When the page is hidden, not when it goes with its scene.
    if (!onceTimeUpdate && !gameObject().activeSelf())
        UpdateLoadoutPageUI(true);
}

const RefList<WeaponInPage>& LoadoutPage::CurrentList() const {
    return type == Type::MainWeapon ? listMainWeapon : listSubWeapon;
}

// Touches the edited slot's list alone; the cards of the other list keep the state they had.
void LoadoutPage::HighlightCard() {
    for (WeaponInPage* card : CurrentList())
        card->Highlight(card->idWeapon == idWeapon);
}

void LoadoutPage::UpdateLoadoutPageUI(bool isStart) {
    if (isStart) {
        // With the selection taken from the store, the equip step below writes back at most the
        // same id, or the slot's default when the stored id was out of range.
        idWeapon = StoredWeapon(type);
        if (mainWeaponPage)
            mainWeaponPage->SetActive(type == Type::MainWeapon);
        if (subWeaponPage)
            subWeaponPage->SetActive(type == Type::SubWeapon);
        HighlightCard();
        RefreshSummaries();
    }
    if (type == Type::MainWeapon)
        UpdateMainWeaponUI(idWeapon);
    else
        UpdateSubWeaponUI(idWeapon);
    UpdateDetail();
    for (const RefList<WeaponInPage>* list : {&listMainWeapon, &listSubWeapon})
        for (WeaponInPage* card : *list) {
            card->CheckBuy();
            card->CheckUpgrade();
        }
}

void LoadoutPage::UpdateDetail() {
    const int id = idWeapon;
    const int level = Prefs::Get(key::LevelWeapon[id]);
    // The label is one ahead of the stored level: 0 shows LV.1, 9 shows LV.10 and 10 shows LV.MAX.
    const int next = level + 1;
    if (levelText)
        levelText->text = next > WeaponCatalogue::kMaxLevel ? "LV.MAX" : "LV." + std::to_string(next);
    const std::vector<Sprite>& icons = Icons();
    if (iconGun && id < static_cast<int>(icons.size()))
        iconGun->sprite = icons[static_cast<size_t>(id)];
    if (adjustPositionItem) {
        // AdjustPosition sets the position outright, so the lift has to be added after it or it
        // would be overwritten.
        adjustPositionItem->AdjustPosition(id);
        if (adjustPositionItem->icon)
            adjustPositionItem->icon->anchoredPosition.y += kIconLift;
    }

    struct Stat {
        const key::FloatAt& base;
        const key::FloatAt& gain;
        float scale;
        const Ref<RectTransform>& min;
        const Ref<RectTransform>& current;
        const Ref<RectTransform>& max;
        const Ref<Text>& text;
    };
    const Stat stats[] = {
        {key::DamageMin, key::UnitDamage, kDamageScale, minValueDamageRect, currentValueDamageRect,
         maxValueDamageRect, currentValueDamageText},
        {key::FireRateMin, key::UnitFireRate, kFireRateScale, minValueFireRateRect, currentValueFireRateRect,
         maxValueFireRateRect, currentValueFireRateText},
        {key::AmmoMin, key::UnitAmmo, kAmmoScale, minValueAmmoRect, currentValueAmmoRect, maxValueAmmoRect,
         currentValueAmmoText},
        {key::MaxAmmoMin, key::UnitMaxAmmo, kMaxAmmoScale, minValueMaxAmmoRect, currentValueMaxAmmoRect,
         maxValueMaxAmmoRect, currentValueMaxAmmoText},
    };
    for (const Stat& s : stats) {
        const float b = Prefs::Get(s.base[id]), g = Prefs::Get(s.gain[id]);
        // Stats grow in a straight line from the base. A base of 20 with a gain of 1.5 is 26 at
        // level 4 and 35 at level 10.
        const float current = b + g * static_cast<float>(level);
        SetBar(s.min, b, s.scale);
        SetBar(s.current, current, s.scale);
        SetBar(s.max, b + g * WeaponCatalogue::kMaxLevel, s.scale);
        if (s.text)
            s.text->text = General(current);
    }
}

void LoadoutPage::SetIDWeapon(int id) {
    // Cards name 0..20; a stored trial id is the only other caller.
    if (id < 0 || id >= WeaponCatalogue::kWeaponCount)
        return;
    // Must change before the two calls below, which both read it. Passing false keeps the refresh
    // from replacing the new selection with the stored weapon.
    idWeapon = id;
    HighlightCard();
    UpdateLoadoutPageUI(false);
    SoundManager::Click();
}

void LoadoutPage::ButtonMainWeapon() { ButtonSlot(Type::MainWeapon); }
void LoadoutPage::ButtonSubWeapon() { ButtonSlot(Type::SubWeapon); }

void LoadoutPage::ButtonSlot(Type slot) {
    // Set before SetIDWeapon, which highlights the list and equips into the slot that type names.
    // With the old type, the weapon of one slot would be stored in the other.
    type = slot;
    SetIDWeapon(StoredWeapon(slot));
    if (mainWeaponPage)
        mainWeaponPage->SetActive(slot == Type::MainWeapon);
    if (subWeaponPage)
        subWeaponPage->SetActive(slot == Type::SubWeapon);
    mainSummary_.Highlight(slot == Type::MainWeapon);
    subSummary_.Highlight(slot == Type::SubWeapon);
    UpdateLoadoutPageUI(true);
    SoundManager::Click();
}

void LoadoutPage::UpdateMainWeaponUI(int id) { UpdateEquip(Type::MainWeapon, id); }
void LoadoutPage::UpdateSubWeaponUI(int id) { UpdateEquip(Type::SubWeapon, id); }

void LoadoutPage::UpdateEquip(Type slot, int id) {
    if (type != slot)
        return;
    // The preview changes even for a weapon that cannot be equipped; only the store and the
    // summaries wait for the ownership test below.
    if (WeaponPreview* preview = WeaponPreview::Instance)
        preview->SetWeapon(id);
    // A clock that ran out counts as none, though the watchdog has not yet written -1: a
    // never-written clock (0) would otherwise equip a must-buy weapon.
    if (!Prefs::Get(key::WeaponIsOwned[id]) && !MainMenu::TrialRunning(id))
        return;
    Prefs::Set(slot == Type::MainWeapon ? key::MainWeapon : key::SubWeapon, id);
    ShowSummary(slot, id);
}

void LoadoutPage::ShowSummary(Type slot, int id) {
    const bool main = slot == Type::MainWeapon;
    const WeaponSummary::Values v = (main ? mainSummary_ : subSummary_).Show(id, Icons());
    levelUI = v.level;
    currentValueAmmoUI = v.magazine;
    currentValueMaxAmmoUI = v.total;
    mainSummary_.Highlight(main);
    subSummary_.Highlight(!main);
    if (MainMenu* menu = MainMenu::Instance)
        main ? menu->UpdateMainWeaponUI(id) : menu->UpdateSubWeaponUI(id);
}

// Reads both slots from the store and, unlike ShowSummary, leaves levelUI and the two ammunition
// fields as they were.
void LoadoutPage::RefreshSummaries() {
    mainSummary_.Show(StoredWeapon(Type::MainWeapon), Icons());
    subSummary_.Show(StoredWeapon(Type::SubWeapon), Icons());
    mainSummary_.Highlight(type == Type::MainWeapon);
    subSummary_.Highlight(type == Type::SubWeapon);
    if (MainMenu* menu = MainMenu::Instance)
        menu->UpdateWeaponSummaries();
}

void LoadoutPage::Expose(FieldRegistry::Builder<LoadoutPage>& f) {
    f.Field("idWeapon", &LoadoutPage::idWeapon)
        .Field("type", &LoadoutPage::type)
        .Field("onceTimeUpdate", &LoadoutPage::onceTimeUpdate);
}

} // namespace bf
