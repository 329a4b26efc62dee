#pragma once
// What the shop's cards show of the weapons and skins: the weapon icons by weapon id (also
// a scene's `listIconGun`), the weapons' and the skins' names, and the skins' portraits.
// The weapons library draws
// them and installs its drawing at game setup (content can include neither it nor the
// character library); an engine without it gets empty lists. Drawn once per engine, so
// every menu visit shows the same images.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Sprite.h"

namespace bf {

class Engine;

struct ShopLooks {
    std::vector<Sprite> gunIcons;
    std::vector<std::string> gunNames;  // as the cards show them ("ASSAULT RIFLE")
    std::vector<std::string> skinNames; // by skin id ("NINJA")
    std::vector<Sprite> skinIcons;      // by skin id: the dressed figure
};

void SetShopLooksSource(Engine& engine, std::function<ShopLooks(Engine&)> draw);
const ShopLooks& ShopLooksOf(Engine& engine);

} // namespace bf
