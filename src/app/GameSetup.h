#pragma once
// The one place where the game's engine is put together: every platform subsystem the
// game uses and the content registered. `boxfire`, the automation driver and the tests
// all start from here, so they run the same composition.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/NetworkSettings.h"

namespace bf {

class Engine;

struct GameSettings {
    std::string profilePath; // the store file; empty keeps the profile in memory (tests)
    uint32_t seed = 0;       // 0 draws one, and the log says which
    bool headless = true;    // no window, no sound device
    NetworkSettings network{}; // where the room service is; hosted here when absent
    std::string adsConfigPath = kAdsConfigPath; // ad units and house-ads settings (docs/ads.md)

    // The settings file of the source tree, config/ads.json.
    static const char* const kAdsConfigPath;
};

// A new engine, made current, with the store and the content registered. No scene is
// loaded yet.
std::unique_ptr<Engine> CreateGame(const GameSettings& settings);

} // namespace bf
