#include "app/GameSetup.h"

#include <random>

#include <spdlog/spdlog.h>

#include "content/Content.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"

namespace bf {

std::unique_ptr<Engine> CreateGame(const GameSettings& settings) {
    EngineOptions options{settings.seed, settings.headless};
    while (options.seed == 0)
        options.seed = std::random_device{}();
    spdlog::info("seed {} (pass --seed {} to repeat this run)", options.seed, options.seed);
    if (!options.headless) {
        spdlog::warn("no window: this build has no renderer yet, so the game runs headless");
        options.headless = true;
    }

    auto engine = std::make_unique<Engine>(options);
    engine->MakeCurrent();
    // Subsystems hook into every frame in the order they are added here.
    if (settings.profilePath.empty())
        engine->AddSubsystem<KeyValueStore>();
    else
        engine->AddSubsystem<KeyValueStore>(settings.profilePath);

    RegisterContent(*engine);
    return engine;
}

} // namespace bf
