#pragma once
// The price buttons of the upgrade panels, the weapon cards and the skin cards share one
// layout: the button's plate is its child 0 and carries the state colour; the plate's
// child 1 is the price label, child 2 a max (or owned) marker and, on gem buttons, child 3
// a second one.
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {

class Button;
class GameObject;
class MainMenu;
class Text;

// Interactable or not, and the plate's colour.
void SetPlate(const Ref<Button>& button, bool interactable, Color color);
// The price label's text.
void SetPrice(const Ref<Button>& button, const std::string& price);
// Shows or hides child `i` of the plate.
void ShowPlateChild(const Ref<Button>& button, int i, bool shown);
// The steps every pair of price buttons (money, and gems at a hundredth of the money
// price) shares. First both off in the menu's unavailable colour, labelled "$" + price
// and price / 100:
void OfferPrices(const Ref<Button>& money, const Ref<Button>& gem, int price);
// then each one on, in its colour, when the balance covers it (the money one only when
// `moneyAllowed`):
void EnableAffordable(const Ref<Button>& money, const Ref<Button>& gem, int price, Color moneyColor, Color gemColor,
                      bool moneyAllowed = true);
// or, at the top level or once owned, the prices hidden and the markers shown (the money
// button's child 2, the gem button's child 3; its child 2 stays hidden).
void ShowMarkers(const Ref<Button>& money, const Ref<Button>& gem, bool shown);
// Pays `price` in money (type 0) or price / 100 in gems (type 1); false, and nothing
// paid, when the balance is short.
bool Pay(int price, int type);

// One of the menu's plate colours; white without a menu.
Color MenuColor(Color MainMenu::*color);

// The cards' widget lookups: the button on `go`, the first text at or below it (null
// when `go` is).
Button* ButtonAt(GameObject* go);
Text* TextAt(GameObject* go);

} // namespace bf
