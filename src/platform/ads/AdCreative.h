#pragma once
// A house ad's content: the poster the house-ads provider draws for a banner or a
// full-screen ad. The game registers its own at setup (AdService::AddHouseCreative), so
// the platform needs no names or pictures of the game.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Sprite.h"

namespace bf {

struct AdCreative {
    std::string headline{};                // "BATTLE ROYALE"
    std::string body{};                    // one line under it
    std::string callToAction = "PLAY NOW"; // the caption of the poster's button
    std::string advertiser{};              // small, above the headline
    Sprite picture{};                      // the poster's picture; empty draws none
    Color background{0.10f, 0.12f, 0.22f, 1};
    Color accent{1.0f, 0.66f, 0.16f, 1};   // the button, the picture's glow, the progress bar
    // A request whose keywords meet these prefers this creative.
    std::vector<std::string> keywords{};
};

} // namespace bf
