/*
 * Builds the home page's two upgrade panels from a table with one row per track. A row holds the
 * panel's look and pointers to the MainMenu members it belongs to, so a single loop can create the
 * widgets, store them in the menu and bind the clicks. Both buttons of a panel call the same
 * handler and differ in the number they pass.
 */
#include "content/MenuUpgradePanels.h"

#include <string>

#include "content/MenuBuilder.h"
#include "menu/MainMenu.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace bf {

using namespace menukit;

namespace {

// A price button whose click runs `handler(type)` on the menu.
Button* UpgradeButton(MenuBuilder& ui, GameObject* panel, const std::string& name, float x, float width,
                      bool gem, MainMenu* menu, void (MainMenu::*handler)(int), int type) {
    // The price button gets the menu's unavailableColor as it is at this moment, so that colour
    // must be set before the panels are built.
    Button* button = ui.PriceButton(name, panel, {0, 0.5f}, {x, 0}, {width, 62}, gem, menu->unavailableColor);
    button->onClick.AddListener(menu, handler, type);
    return button;
}

} // namespace

void BuildUpgradePanels(MenuBuilder& ui, GameObject* homePage, MainMenu* menu) {
    // Pointers to members let one loop serve both tracks; a further track needs a row here and
    // matching members in MainMenu.
    struct Track {
        const char* name;
        const char* caption;
        Vector2 at; // from the page's bottom-left corner
        Color iconColor;
        SpriteShape icon;
        void (MainMenu::*handler)(int);
        Ref<Text> MainMenu::*levelText;
        Ref<Text> MainMenu::*currentText;
        Ref<Button> MainMenu::*money;
        Ref<Button> MainMenu::*gem;
    };
    const Track tracks[] = {
        {"HPPanel", "HEALTH", {305, 134}, kDanger, SpriteShape::Plus, &MainMenu::ButtonUpgrageHP, &MainMenu::levelHPText,
         &MainMenu::currentHPText, &MainMenu::buttonUpgradeHPMoney, &MainMenu::buttonUpgradeHPGem},
        {"ArmorPanel", "ARMOR", {305, 45}, {0.55f, 0.65f, 0.80f, 1}, SpriteShape::Ring, &MainMenu::ButtonUpgrageArmor,
         &MainMenu::levelArmorText, &MainMenu::currentArmorText, &MainMenu::buttonUpgradeArmorMoney,
         &MainMenu::buttonUpgradeArmorGem},
    };
    for (const Track& t : tracks) {
        GameObject* panel = ui.Rect(t.name, homePage, {0, 0}, t.at, {600, 90});
        ui.Paint(panel, kBar)->raycastTarget = false;
        GameObject* icon = ui.Rect("Icon", panel, {0, 0.5f}, {45, 0}, {56, 56});
        ui.Paint(icon, t.iconColor, SpriteShape::Circle)->raycastTarget = false;
        ui.Paint(ui.Rect("Glyph", icon, {0.5f, 0.5f}, {0, 0}, {28, 28}), kText, t.icon)->raycastTarget = false;
        ui.Label("Text", ui.Rect("Name", panel, {0, 0.5f}, {160, 15}, {140, 30}), t.caption, 22, TextAnchor::MiddleLeft);
        // `t.levelText` is evaluated before `->*`, so this assigns to the menu field which the row
        // names. The label starts empty.
        menu->*t.levelText = ui.Label("Text", ui.Rect("Level", panel, {0, 0.5f}, {160, -16}, {140, 28}), "", 20,
                                      TextAnchor::MiddleLeft, kAccent);
        menu->*t.currentText = ui.Label("Text", ui.Rect("Current", panel, {0, 0.5f}, {283, 0}, {86, 50}), "", 30);
        // The last argument is what the handler receives: 0 for money, 1 for gems. Swapping them
        // would make a button pay in the other currency than the one it shows.
        menu->*t.money = UpgradeButton(ui, panel, "MoneyButton", 405, 140, false, menu, t.handler, 0);
        menu->*t.gem = UpgradeButton(ui, panel, "GemButton", 538, 104, true, menu, t.handler, 1);
    }
}

} // namespace bf
