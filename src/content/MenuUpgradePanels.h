#pragma once
namespace bf {

class GameObject;
class MainMenu;

namespace menukit {
class MenuBuilder;
}

// The health and armor upgrade panels, one above the other at the home page's bottom
// left, wired to the menu's upgrade handlers and fields.
void BuildUpgradePanels(menukit::MenuBuilder& ui, GameObject* homePage, MainMenu* menu);

} // namespace bf
