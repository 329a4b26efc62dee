#pragma once
// One skin card. Its children: 0 the selection highlight, 1 the skin's look (scene
// content), and under 3 the buttons 3/0 try (a rewarded-video trial), 3/1 buy for money
// and 3/2 buy for gems, laid out as PriceButton.h says; on these the plate's child 2 (and
// on the gem button child 3) is the owned marker. Unlike a weapon card, a skin card keeps
// its buy buttons once bought, off, with the owned markers. The card itself is a button;
// the skin page binds it to select the skin.
#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"

namespace bf {

class Button;
class GameObject;
class Text;

class SkinInPage : public Component {
public:
    int idSkin = 0; // set by the scene
    Ref<GameObject> backgroundChoose;
    Ref<Button> buttonTry, buttonBuyMoney, buttonBuyGem;
    Ref<Text> buyMoneyText, buyGemText;

    void Awake() override;

    // "$" + price and price / 100 gems, each enabled when the balance covers it; owned:
    // both off, prices hidden, the owned markers shown.
    void CheckBuy();
    // Buy for money (0) or gems (1), and wear it; every card then shows what the balance
    // left still buys. Nothing without the balance.
    void ButtonBuySkin(int type);

    void Highlight(bool on);

    static void Expose(FieldRegistry::Builder<SkinInPage>& f);
};

} // namespace bf
