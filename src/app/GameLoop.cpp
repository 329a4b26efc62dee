#include "app/GameLoop.h"

#include <csignal>
#include <cstring>

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/render/FramePacer.h"
#include "platform/render/Renderer.h"

namespace bf {

namespace {
// Written by the signal handler only; read by the loop between frames.
volatile std::sig_atomic_t quitSignal = 0;

void OnQuitSignal(int signal) { quitSignal = signal; }
} // namespace

void GameLoop::InstallSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND; // the second signal takes the default action: exit now
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int GameLoop::QuitSignal() { return quitSignal; }

void GameLoop::Run(Engine& engine, const LoopSettings& settings) {
    // With a window, frames follow the wall clock at the target rate; without one the
    // game advances a fixed step per frame, as fast as it can, so runs repeat exactly.
    const Renderer* renderer = engine.Get<Renderer>();
    bool paced = renderer && renderer->hasWindow();
    FramePacer pacer;
    int64_t frames = 0;
    while (frames != settings.frames && !quitSignal && !engine.quitRequested()) {
        engine.Frame(paced ? pacer.Tick(engine.time().targetFrameRate) : settings.frameTime);
        ++frames;
    }
    if (quitSignal)
        spdlog::info("quit on {} after {} frames", strsignal(quitSignal), frames);
    else if (engine.quitRequested())
        spdlog::info("quit by the game after {} frames", frames);
    else
        spdlog::info("stopped after {} frames", frames);
    engine.Shutdown();
}

} // namespace bf
