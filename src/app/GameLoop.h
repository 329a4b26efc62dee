#pragma once
// The main loop of `boxfire`: steps the engine until the game quits, a signal arrives or
// a frame budget runs out, then shuts the engine down (quit callbacks run, the store is
// closed).
#include <cstdint>

namespace bf {

class Engine;

struct LoopSettings {
    int64_t frames = -1;              // stop after this many frames; -1 runs until quit
    float frameTime = 1.0f / 120.0f;  // without a window: the fixed time every frame advances
};

class GameLoop {
public:
    // SIGINT and SIGTERM then quit as the game's own quit does. A second signal kills
    // the process at once, for a shutdown that hangs.
    static void InstallSignalHandlers();
    // The signal that asked to quit, or 0: for loops other than Run (the driver's).
    static int QuitSignal();
    // With a window: real frame times, paced to the engine's target frame rate.
    // Headless: steps `frameTime` per frame as fast as it can.
    static void Run(Engine& engine, const LoopSettings& settings);
};

} // namespace bf
