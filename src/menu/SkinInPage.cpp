/*
 * Drives one skin card: Awake finds the widgets by child path and binds both buy buttons to one
 * handler, told apart by the argument, 0 for money and 1 for gems. A purchase runs from payment to
 * stored ownership, then refreshes the menu, the page and last this card. idSkin must already be a
 * valid index of the key tables when Awake runs.
 */
#include "menu/SkinInPage.h"

#include <string>

#include "menu/MainMenu.h"
#include "menu/PriceButton.h"
#include "menu/SkinPage.h"
#include "menu/SoundManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/Prefs.h"

namespace bf {

void SkinInPage::Awake() {
    backgroundChoose = ChildAt(this, 0);
    buttonTry = ButtonAt(ChildAt(this, 3, 0));
    buttonBuyMoney = ButtonAt(ChildAt(this, 3, 1));
    buttonBuyGem = ButtonAt(ChildAt(this, 3, 2));
    buyMoneyText = TextAt(ChildAt(this, 3, 1, 0, 1));
    buyGemText = TextAt(ChildAt(this, 3, 2, 0, 1));
    if (buttonBuyMoney)
        buttonBuyMoney->onClick.AddListener(this, &SkinInPage::ButtonBuySkin, 0);
    if (buttonBuyGem)
        buttonBuyGem->onClick.AddListener(this, &SkinInPage::ButtonBuySkin, 1);
    CheckBuy();
}

void SkinInPage::Highlight(bool on) {
    if (backgroundChoose)
        backgroundChoose->SetActive(on);
}

void SkinInPage::CheckBuy() {
    const int price = Prefs::Get(key::SkinPrice[idSkin]);
    OfferPrices(buttonBuyMoney, buttonBuyGem, price);
    const bool owned = Prefs::Get(key::SkinIsOwned[idSkin]);
    ShowMarkers(buttonBuyMoney, buttonBuyGem, owned);
    // An owned skin skips this step, so the balance has no say in the state of its buttons.
    if (!owned)
        EnableAffordable(buttonBuyMoney, buttonBuyGem, price, MenuColor(&MainMenu::moneyBuyColor),
                         MenuColor(&MainMenu::gemBuyColor), !Prefs::Get(key::SkinIsMustBuy[idSkin]));
}

void SkinInPage::ButtonBuySkin(int type) {
    if (!Pay(Prefs::Get(key::SkinPrice[idSkin]), type))
        return;
    Prefs::Set(key::SkinIsOwned[idSkin], true);
    if (MainMenu* menu = MainMenu::Instance)
        menu->UpdateMainMenuUI();
    // The other cards too: what is left may no longer buy them.
    if (SkinPage* page = SkinPage::Instance) {
        // Ownership must be stored by now, as SetIDSkin wears only an owned or trial skin;
        // UpdateSkinPageUI then takes its selection from that stored skin.
        page->SetIDSkin(idSkin);
        page->UpdateSkinPageUI();
    }
    // Brings this card up to date even when there is no page to do it.
    CheckBuy();
    SoundManager::Click();
}

void SkinInPage::Expose(FieldRegistry::Builder<SkinInPage>& f) { f.Field("idSkin", &SkinInPage::idSkin); }

} // namespace bf
