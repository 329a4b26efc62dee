#include "content/MenuUpgradePanels.h"

#include <string>

#include "content/MenuBuilder.h"
#include "menu/MainMenu.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace bf {

using namespace menukit;

namespace {

// An upgrade button: a dark edge (the button) round a plate (child 0) whose children are
// 0 a decoration, 1 the price, 2 the max marker and, with `secondMax`, 3 another one.
// A click runs `handler(type)` on the menu.
Button* UpgradeButton(MenuBuilder& ui, GameObject* panel, const std::string& name, float x, float width,
                      bool gem, MainMenu* menu, void (MainMenu::*handler)(int), int type) {
    Button* button = ui.MakeButton(name, panel, {0, 0.5f}, {x, 0}, {width, 62}, kGround, menu, handler, type);
    GameObject* plate = ui.Inset("Plate", &button->gameObject(), 3);
    ui.Paint(plate, menu->unavailableColor)->raycastTarget = false;
    if (gem) {
        ui.Paint(ui.Rect("Icon", plate, {0, 0.5f}, {22, 0}, {24, 24}), kGemBlue, SpriteShape::Circle)->raycastTarget =
            false;
    } else {
        GameObject* shine = ui.Rect("Shine", plate, {0.5f, 1}, {0, -10}, {width - 20, 8});
        ui.Paint(shine, Color(1, 1, 1, 0.18f))->raycastTarget = false;
    }
    GameObject* price = ui.Fill("Price", plate);
    if (gem) // clear of the icon
        price->GetComponent<RectTransform>()->anchorMin = {0.35f, 0};
    ui.Label("Text", price, "", 24);
    GameObject* max = ui.Fill("Max", plate);
    ui.Label("Text", max, "MAX", 22, TextAnchor::MiddleCenter, kAccent);
    max->SetActive(false);
    if (gem) {
        GameObject* done = ui.Rect("Done", plate, {0.5f, 0.5f}, {0, 0}, {32, 32});
        ui.Paint(done, kText, SpriteShape::Check)->raycastTarget = false;
        done->SetActive(false);
    }
    return button;
}

} // namespace

void BuildUpgradePanels(MenuBuilder& ui, GameObject* homePage, MainMenu* menu) {
    struct Track {
        const char* name;
        const char* caption;
        float x;
        Color iconColor;
        SpriteShape icon;
        void (MainMenu::*handler)(int);
        Ref<Text> MainMenu::*levelText;
        Ref<Text> MainMenu::*currentText;
        Ref<Button> MainMenu::*money;
        Ref<Button> MainMenu::*gem;
    };
    const Track tracks[] = {
        {"HPPanel", "HEALTH", -305, kDanger, SpriteShape::Plus, &MainMenu::ButtonUpgrageHP, &MainMenu::levelHPText,
         &MainMenu::currentHPText, &MainMenu::buttonUpgradeHPMoney, &MainMenu::buttonUpgradeHPGem},
        {"ArmorPanel", "ARMOR", 305, {0.55f, 0.65f, 0.80f, 1}, SpriteShape::Ring, &MainMenu::ButtonUpgrageArmor,
         &MainMenu::levelArmorText, &MainMenu::currentArmorText, &MainMenu::buttonUpgradeArmorMoney,
         &MainMenu::buttonUpgradeArmorGem},
    };
    for (const Track& t : tracks) {
        GameObject* panel = ui.Rect(t.name, homePage, {0.5f, 0}, {t.x, 177}, {600, 90});
        ui.Paint(panel, kBar)->raycastTarget = false;
        GameObject* icon = ui.Rect("Icon", panel, {0, 0.5f}, {45, 0}, {56, 56});
        ui.Paint(icon, t.iconColor, SpriteShape::Circle)->raycastTarget = false;
        ui.Paint(ui.Rect("Glyph", icon, {0.5f, 0.5f}, {0, 0}, {28, 28}), kText, t.icon)->raycastTarget = false;
        ui.Label("Text", ui.Rect("Name", panel, {0, 0.5f}, {160, 15}, {140, 30}), t.caption, 22, TextAnchor::MiddleLeft);
        menu->*t.levelText = ui.Label("Text", ui.Rect("Level", panel, {0, 0.5f}, {160, -16}, {140, 28}), "", 20,
                                      TextAnchor::MiddleLeft, kAccent);
        menu->*t.currentText = ui.Label("Text", ui.Rect("Current", panel, {0, 0.5f}, {283, 0}, {86, 50}), "", 30);
        menu->*t.money = UpgradeButton(ui, panel, "MoneyButton", 405, 140, false, menu, t.handler, 0);
        menu->*t.gem = UpgradeButton(ui, panel, "GemButton", 538, 104, true, menu, t.handler, 1);
    }
}

} // namespace bf
