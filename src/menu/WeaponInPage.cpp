/*
 * Drives one weapon card: Awake finds the widgets by child path and binds the buy pair and the
 * upgrade pair, each to one handler that takes 0 for money or 1 for gems. Both handlers pay first,
 * store the result, refresh the menu and the loadout page, and then recompute this card from the
 * store. idWeapon must already be a valid index of the key tables when Awake runs.
 */
#include "menu/WeaponInPage.h"

#include <string>

#include "menu/LoadoutPage.h"
#include "menu/MainMenu.h"
#include "menu/PriceButton.h"
#include "menu/SoundManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/Prefs.h"
#include "profile/WeaponCatalogue.h"

namespace bf {

void WeaponInPage::Awake() {
    backgroundChoose = ChildAt(this, 0);
    levelWeaponText = TextAt(ChildAt(this, 2, 0, 1));
    buttonTry = ButtonAt(ChildAt(this, 3, 0));
    buttonBuyMoney = ButtonAt(ChildAt(this, 3, 1));
    buttonBuyGem = ButtonAt(ChildAt(this, 3, 2));
    buttonUpgradeMoney = ButtonAt(ChildAt(this, 3, 3));
    buttonUpgradeGem = ButtonAt(ChildAt(this, 3, 4));
    ShowBuyButtons(!Prefs::Get(key::WeaponIsOwned[idWeapon]));
    if (buttonBuyMoney)
        buttonBuyMoney->onClick.AddListener(this, &WeaponInPage::ButtonBuyWeapon, 0);
    if (buttonBuyGem)
        buttonBuyGem->onClick.AddListener(this, &WeaponInPage::ButtonBuyWeapon, 1);
    if (buttonUpgradeMoney)
        buttonUpgradeMoney->onClick.AddListener(this, &WeaponInPage::ButtonUpgrageWeapon, 0);
    if (buttonUpgradeGem)
        buttonUpgradeGem->onClick.AddListener(this, &WeaponInPage::ButtonUpgrageWeapon, 1);
    CheckBuy();
    CheckUpgrade();
}

// The two pairs share one flag, so a card never shows both: true shows the buy pair, false the
// upgrade pair.
void WeaponInPage::ShowBuyButtons(bool buy) {
    for (const Ref<Button>& b : {buttonBuyMoney, buttonBuyGem})
        if (b)
            b->gameObject().SetActive(buy);
    for (const Ref<Button>& b : {buttonUpgradeMoney, buttonUpgradeGem})
        if (b)
            b->gameObject().SetActive(!buy);
}

void WeaponInPage::Highlight(bool on) {
    if (backgroundChoose)
        backgroundChoose->SetActive(on);
}

void WeaponInPage::CheckBuy() {
    const int price = Prefs::Get(key::WeaponPrice[idWeapon]);
    OfferPrices(buttonBuyMoney, buttonBuyGem, price);
    // The last argument is false for a must-buy weapon, which rules out buying it for money
    // however large the balance.
    EnableAffordable(buttonBuyMoney, buttonBuyGem, price, MenuColor(&MainMenu::moneyBuyColor),
                     MenuColor(&MainMenu::gemBuyColor), !Prefs::Get(key::WeaponIsMustBuy[idWeapon]));
}

void WeaponInPage::CheckUpgrade() {
    // The stored level counts from 0 and the card shows the one after it: level 0 reads "LV.1",
    // level 9 reads "LV.10", and at level 10 next is 11, which gives "LV.MAX".
    const int next = Prefs::Get(key::LevelWeapon[idWeapon]) + 1;
    const bool atMax = next > WeaponCatalogue::kMaxLevel;
    const int cost = Prefs::Get(key::ProgressWeapon[idWeapon][next]);
    if (levelWeaponText)
        levelWeaponText->text = atMax ? "LV.MAX" : "LV." + std::to_string(next);
    OfferPrices(buttonUpgradeMoney, buttonUpgradeGem, cost);
    ShowMarkers(buttonUpgradeMoney, buttonUpgradeGem, atMax);
    // At the top level there is nothing left to buy, so the balance is not consulted.
    if (!atMax)
        EnableAffordable(buttonUpgradeMoney, buttonUpgradeGem, cost, MenuColor(&MainMenu::moneyUpgradeColor),
                         MenuColor(&MainMenu::gemUpgradeColor));
}

void WeaponInPage::ButtonBuyWeapon(int type) {
    if (!Pay(Prefs::Get(key::WeaponPrice[idWeapon]), type))
        return;
    Prefs::Set(key::WeaponIsOwned[idWeapon], true);
    if (MainMenu* menu = MainMenu::Instance)
        menu->UpdateMainMenuUI();
    // Comes after ownership is stored, because selecting the weapon also equips it.
    if (LoadoutPage* page = LoadoutPage::Instance)
        page->SetIDWeapon(idWeapon);
    ShowBuyButtons(false);
    // The payment changed the balance, so both pairs are worked out again.
    CheckBuy();
    CheckUpgrade();
    SoundManager::Click();
}

void WeaponInPage::ButtonUpgrageWeapon(int type) {
    const int level = Prefs::Get(key::LevelWeapon[idWeapon]);
    // The level test stands before Pay, so a weapon at the top level is never charged. From level
    // 3 the price is entry 4 of the weapon's progress row, and 4 is then stored.
    if (level >= WeaponCatalogue::kMaxLevel || !Pay(Prefs::Get(key::ProgressWeapon[idWeapon][level + 1]), type))
        return;
    Prefs::Set(key::LevelWeapon[idWeapon], level + 1);
    if (MainMenu* menu = MainMenu::Instance)
        menu->UpdateMainMenuUI();
    if (LoadoutPage* page = LoadoutPage::Instance)
        page->UpdateLoadoutPageUI(false);
    CheckBuy();
    CheckUpgrade();
    SoundManager::Click();
}

void WeaponInPage::Expose(FieldRegistry::Builder<WeaponInPage>& f) { f.Field("idWeapon", &WeaponInPage::idWeapon); }

} // namespace bf
