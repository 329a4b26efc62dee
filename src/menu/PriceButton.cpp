/*
 * Draws the state of paired money and gem buttons and takes payment from the stored balances. A
 * caller first resets a pair with OfferPrices, then lets EnableAffordable switch on what the
 * balance covers, or ShowMarkers swap prices for markers. Payment checks the balance again by
 * itself.
 */
#include "menu/PriceButton.h"

#include "menu/MainMenu.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/Prefs.h"

namespace bf {

void SetPlate(const Ref<Button>& button, bool interactable, Color color) {
    if (!button)
        return;
    button->SetInteractable(interactable);
    if (GameObject* plate = ChildAt(button, 0))
        if (auto* image = plate->GetComponent<Image>())
            image->color = color;
}

void SetPrice(const Ref<Button>& button, const std::string& price) {
    if (GameObject* label = ChildAt(button, 0, 1))
        if (Text* text = label->GetComponentInChildren<Text>(true))
            text->text = price;
}

void ShowPlateChild(const Ref<Button>& button, int i, bool shown) { SetChildActive(ChildAt(button, 0), i, shown); }

// The gem price is a whole-number division: 1250 shows as "$1250" and 12 gems.
void OfferPrices(const Ref<Button>& money, const Ref<Button>& gem, int price) {
    SetPlate(money, false, MenuColor(&MainMenu::unavailableColor));
    SetPlate(gem, false, MenuColor(&MainMenu::unavailableColor));
    SetPrice(money, "$" + std::to_string(price));
    SetPrice(gem, std::to_string(price / 100));
}

// Only ever switches a button on, so it relies on OfferPrices having put both off beforehand.
void EnableAffordable(const Ref<Button>& money, const Ref<Button>& gem, int price, Color moneyColor, Color gemColor,
                      bool moneyAllowed) {
    if (moneyAllowed && Prefs::Get(key::Money) >= price)
        SetPlate(money, true, moneyColor);
    if (Prefs::Get(key::Gem) >= price / 100)
        SetPlate(gem, true, gemColor);
}

void ShowMarkers(const Ref<Button>& money, const Ref<Button>& gem, bool shown) {
    ShowPlateChild(money, 1, !shown);
    ShowPlateChild(gem, 1, !shown);
    ShowPlateChild(money, 2, shown);
    ShowPlateChild(gem, 2, false);
    ShowPlateChild(gem, 3, shown);
}

// Uses the same rounding as the label, so the gems taken match the gems shown. Any type other than
// 1 pays in money, and a balance equal to the cost is enough.
bool Pay(int price, int type) {
    const key::Int& currency = type == 1 ? key::Gem : key::Money;
    const int cost = type == 1 ? price / 100 : price;
    const int balance = Prefs::Get(currency);
    if (balance < cost)
        return false;
    Prefs::Set(currency, balance - cost);
    return true;
}

// The member pointer lets callers pick a colour without holding the menu themselves.
Color MenuColor(Color MainMenu::*color) {
    const MainMenu* menu = MainMenu::Instance;
    return menu ? menu->*color : Color::White();
}

Button* ButtonAt(GameObject* go) { return go ? go->GetComponent<Button>() : nullptr; }

Text* TextAt(GameObject* go) { return go ? go->GetComponentInChildren<Text>(true) : nullptr; }

} // namespace bf
