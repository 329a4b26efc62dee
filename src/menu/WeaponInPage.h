#pragma once
// One weapon card of the loadout page. Its children: 0 the selection highlight, 1 the
// weapon's look (scene content), 2/0/1 the level text, and under 3 the buttons 3/0 try
// (a rewarded-video trial), 3/1 buy for money, 3/2 buy for gems, 3/3 upgrade for money,
// 3/4 upgrade for gems, each laid out as PriceButton.h says. A card shows the buy
// buttons until the weapon is owned and the upgrade buttons after. The card itself is a
// button; the loadout page binds it to select the weapon.
#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"

namespace bf {

class Button;
class GameObject;
class Text;

class WeaponInPage : public Component {
public:
    int idWeapon = 0; // set by the scene
    Ref<GameObject> backgroundChoose;
    Ref<Text> levelWeaponText;
    Ref<Button> buttonTry, buttonBuyMoney, buttonBuyGem, buttonUpgradeMoney, buttonUpgradeGem;

    // Finds the widgets, shows the buy or the upgrade buttons, binds them and sets their
    // state.
    void Awake() override;

    // The buy buttons: "$" + price and price / 100 gems, each enabled when the balance
    // covers it; a must-buy weapon only for gems.
    void CheckBuy();
    // The level ("LV." + next, "LV.MAX" past 10) and the upgrade buttons likewise; at
    // level 10 both are off with their max markers.
    void CheckUpgrade();
    // Buy for money (0) or gems (1): owned, selected (and so equipped in the slot being
    // edited), and the card turns to its upgrade buttons. Nothing without the balance.
    void ButtonBuyWeapon(int type);
    // One level more for money (0) or gems (1); nothing without the balance or at level 10.
    void ButtonUpgrageWeapon(int type);

    void Highlight(bool on);

    static void Expose(FieldRegistry::Builder<WeaponInPage>& f);

private:
    void ShowBuyButtons(bool buy);
};

} // namespace bf
