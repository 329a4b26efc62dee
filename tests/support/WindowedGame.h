#pragma once
// The game as players run it, drawn in a window (the X display, or SDL's offscreen driver)
// and read back as pictures. Set BOXFIRE_SHOT_DIR to keep the pictures for a look.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/render/GLFixture.h"
#include "platform/render/Renderer.h"
#include "platform/ui/ObjectPath.h"
#include "platform/ui/RectTransform.h"

namespace bf::test {

// `Base` is ::testing::Test or a ::testing::TestWithParam<T>.
template <class Base = ::testing::Test>
class WindowedGame : public Base {
protected:
    // Pictures are kept as "boxfire-<shotStem>-<pid>-<name>.png", taken `shotFrames` frames on.
    explicit WindowedGame(std::string shotStem, int shotFrames = 1)
        : shotStem_(std::move(shotStem)), shotFrames_(shotFrames) {}

    // Starts the game with a fresh in-memory profile in a window. Skips the test where no
    // OpenGL 3.3 context can be made: SetUp returns when ::testing::Test::IsSkipped().
    void OpenWindow() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine = CreateGame({.profilePath = "", .seed = 1, .headless = false, .network = {.autoConnect = false}});
        renderer = engine->Get<Renderer>();
        if (!renderer->hasWindow())
            GTEST_SKIP() << "no display and no EGL: an OpenGL 3.3 context could not be created";
    }

    // Draws the next frames, writes the last as a PNG and reads the file back. The file name
    // carries the process id: ctest runs tests side by side in separate processes.
    Picture Shot(const std::string& name) {
        engine->StepFrames(shotFrames_);
        const char* keep = std::getenv("BOXFIRE_SHOT_DIR");
        const std::string dir = keep && *keep ? std::string(keep) : ::testing::TempDir();
        const std::string path =
            dir + "/boxfire-" + shotStem_ + "-" + std::to_string(getpid()) + "-" + name + ".png";
        EXPECT_TRUE(renderer->Screenshot(path));
        Picture p = Picture::Read(path);
        if (!keep || !*keep)
            std::remove(path.c_str());
        return p;
    }

    // The on-screen rect of the UI object at `path` (an ObjectPath), empty when it is missing.
    Rect RectOf(const std::string& path) {
        auto found = ObjectPath::Find(*engine, path);
        EXPECT_TRUE(found) << found.error;
        return found ? found.object->GetComponent<RectTransform>()->worldRect() : Rect{};
    }

    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;

private:
    std::string shotStem_;
    int shotFrames_;
};

} // namespace bf::test
