#pragma once
// What the menu and the matches show of the weapons and skins: the weapon icons by weapon
// id (every scene's `listIconGun`: the shop's cards, the HUD's weapon cards, the kill
// feed), the weapons' and the skins' names, and the skins' portraits. The weapons library
// draws
// them and installs its drawing at game setup (content can include neither it nor the
// character library); an engine without it gets empty lists. Drawn once per engine, so
// every menu visit shows the same images.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Sprite.h"

namespace bf {

class Engine;

struct ItemLooks {
    std::vector<Sprite> gunIcons;
    std::vector<std::string> gunNames;  // as the cards show them ("ASSAULT RIFLE")
    std::vector<std::string> skinNames; // by skin id ("NINJA")
    std::vector<Sprite> skinIcons;      // by skin id: the dressed figure
};

void SetItemLooksSource(Engine& engine, std::function<ItemLooks(Engine&)> draw);
const ItemLooks& ItemLooksOf(Engine& engine);

} // namespace bf
