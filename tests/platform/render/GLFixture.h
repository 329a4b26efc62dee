#pragma once
// A real window and GL context for tests that look at pixels. Without an X display the
// SDL offscreen driver renders through EGL instead; a machine that has neither skips.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace bf::test {

// A decoded screenshot, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // (x, y) with y from the bottom, as the renderer counts; clamped to the picture.
    Color At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 3;
        return {rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f, 1};
    }
    // The PNG file at `path`; 1 x 1 black, and a test failure, when it cannot be read.
    static Picture Read(const std::string& path) {
        Picture p;
        int channels = 0;
        if (unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3)) {
            p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
            stbi_image_free(data);
            return p;
        }
        ADD_FAILURE() << "could not read " << path;
        return Picture{1, 1, {0, 0, 0}};
    }
    // Mean absolute channel difference, 0..1.
    double Difference(const Picture& other) const {
        double sum = 0;
        for (size_t i = 0; i < rgb.size() && i < other.rgb.size(); ++i)
            sum += std::abs(int(rgb[i]) - int(other.rgb[i]));
        return sum / (255.0 * std::max<size_t>(rgb.size(), 1));
    }
};

class GLFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 320, kHeight = 240;

    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if ((!display || !*display) && !std::getenv("WAYLAND_DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine = std::make_unique<Engine>(EngineOptions{1, false});
        RendererOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.visible = false;
        renderer = &engine->AddSubsystem<Renderer>(*engine, options);
        if (!renderer->hasWindow())
            GTEST_SKIP() << "no display and no EGL: an OpenGL 3.3 context could not be created";
    }

    void TearDown() override { engine.reset(); }

    // Draws a frame, writes it as a PNG and reads the file back. The file name carries
    // the process id: ctest runs tests side by side in separate processes.
    Picture Capture(const std::string& name) {
        engine->Frame(1.0f / 120);
        std::string path = ::testing::TempDir() + "boxfire-" + std::to_string(getpid()) + "-" + name + ".png";
        EXPECT_TRUE(renderer->Screenshot(path));
        Picture p = Picture::Read(path);
        std::remove(path.c_str());
        return p;
    }

    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
};

} // namespace bf::test
