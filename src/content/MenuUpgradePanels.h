#pragma once
namespace bf {

class GameObject;
class MainMenu;

namespace menukit {
class MenuBuilder;
}

// The health and armor upgrade panels side by side at the bottom of the home page,
// above Play, wired to the menu's upgrade handlers and fields.
void BuildUpgradePanels(menukit::MenuBuilder& ui, GameObject* homePage, MainMenu* menu);

} // namespace bf
