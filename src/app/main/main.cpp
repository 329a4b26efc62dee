// boxfire: the game. Flags choose headless stepping, the first scene, a frame budget,
// the profile file, the random seed, the room service and the log level.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/GameLoop.h"
#include "app/GameSetup.h"
#include "content/Content.h"
#include "driver/Driver.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace {
// Every refused flag exits with this status, before anything is written.
constexpr int kBadFlags = 2;
// A frame budget a run can reach: a year of frames at the target 120 per second.
constexpr int64_t kMaxFrames = int64_t{120} * 60 * 60 * 24 * 366;

// A number in [min, max]; NaN compares false both ways and is refused too.
template <class T>
CLI::Validator Within(T min, T max) {
    return CLI::Validator(
        [min, max](std::string& text) {
            T value{};
            if (!CLI::detail::lexical_cast(text, value) || !(value >= min && value <= max))
                return "must be a number from " + std::to_string(min) + " to " + std::to_string(max);
            return std::string();
        },
        "[" + std::to_string(min) + " - " + std::to_string(max) + "]");
}
} // namespace

int main(int argc, char** argv) {
    // First, so that a signal during start-up also quits cleanly.
    bf::GameLoop::InstallSignalHandlers();

    bool headless = false;
    std::string scene = "Logo"; // build index 0, as the game starts
    std::string profile;
    uint32_t seed = 0;
    std::string logLevel = "info";
    bf::LoopSettings loop;

    CLI::App app{"Boxfire, a third-person shooter with block-figure characters"};
    app.set_version_flag("--version", BOXFIRE_VERSION);
    app.add_flag("--headless", headless, "Run without a window or sound");
    app.add_option("--scene", scene, "Scene to start in")->capture_default_str();
    app.add_option("--frames", loop.frames, "Stop after this many frames (default: run until quit)")
        ->check(Within<int64_t>(0, kMaxFrames));
    app.add_option("--profile", profile,
                   "Profile file (default: $BOXFIRE_PROFILE, else $XDG_DATA_HOME/boxfire/profile.db)");
    app.add_option("--seed", seed, "Random seed; 0 draws one and logs it")->capture_default_str();
    app.add_option("--frame-time", loop.frameTime, "Seconds each headless frame advances")
        ->check(Within(0.0001f, 1.0f / 3.0f))
        ->capture_default_str();
    app.add_option("--log-level", logLevel, "Log level")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}))
        ->capture_default_str();
    std::string server;
    app.add_option("--server", server,
                   "Room service as HOST:PORT (default: $BOXFIRE_SERVER, else 127.0.0.1:" +
                       std::to_string(bf::NetworkSettings::kDefaultPort) +
                       "); a loopback address with no server is hosted by the game itself");
    std::optional<int> driverPort;
    CLI::Option* driver = app.add_option("--driver", driverPort,
                                         "Play from a script: JSON lines on standard input, or on this "
                                         "TCP port of 127.0.0.1 (0 picks one); see docs/driver.md")
                              ->expected(0, 1)
                              ->check(CLI::Range(0, 65535));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e); // prints help, the version or what was wrong
        return code == 0 ? 0 : kBadFlags;
    }

    bf::InitLogging(logLevel);
    bf::NetworkSettings network;
    if (std::string error; !network.ApplyOverrides(server, &error)) {
        spdlog::error("{}", error);
        return kBadFlags;
    }
    if (auto names = bf::ContentSceneNames(); std::find(names.begin(), names.end(), scene) == names.end()) {
        spdlog::error("there is no scene named '{}'; start without --scene to begin at the logo", scene);
        return kBadFlags;
    }
    auto engine = bf::CreateGame({profile.empty() ? bf::KeyValueStore::DefaultPath() : profile,
                                  seed, headless, network});
    engine->LoadSceneNow(scene);
    if (*driver) {
        auto signalled = [] { return bf::GameLoop::QuitSignal() != 0; };
        return bf::Driver(*engine, {driverPort, loop.frameTime, signalled}).Run();
    }
    bf::GameLoop::Run(*engine, loop);
    return 0;
}
