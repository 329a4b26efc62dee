// The 22 weapons drawn by the game in a window (the X display, or SDL's offscreen driver),
// each lit template beside its icon. Set BOXFIRE_SHOT_DIR to keep the sheet for a look.
#include <cstdlib>
#include <unistd.h>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "profile/WeaponCatalogue.h"
#include "weapons/WeaponSheet.h"

namespace bf::test {
namespace {

// Renders the weapon sheet through the real game, saves it as a PNG, and checks the pixels of each
// cell. The test loads the saved file back into a Picture, whose rgb holds packed three-byte
// pixels, row by row from the top. Marked then counts how far a rectangle departs from its own
// corner colour, so a blank half-cell scores near zero and fails.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Pixels of the rect (x, y from the top left) that differ from its top-left pixel.
    int Marked(int x0, int y0, int w, int h) const {
        auto at = [&](int x, int y) { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; };
        const unsigned char* ground = at(x0, y0);
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const unsigned char* c = at(x, y);
                // The comparison binds last, so each pixel adds 0 or 1: channel differences of 10,
                // 10 and 10 sum to 30 and don't count, 11, 10 and 10 do.
                n += std::abs(c[0] - ground[0]) + std::abs(c[1] - ground[1]) + std::abs(c[2] - ground[2]) > 30;
            }
        return n;
    }
};

TEST(WeaponSheet, EveryCellShowsItsModelAndItsIcon) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The final 0 keeps a value the caller has already set. Both drivers must be chosen before
    // CreateGame, as SDL reads them when it initialises.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto engine = CreateGame({.profilePath = "", .seed = 1, .headless = false});
    Renderer* renderer = engine->Get<Renderer>();
    if (!renderer->hasWindow())
        GTEST_SKIP() << "no display and no EGL: an OpenGL 3.3 context could not be created";
    engine->RegisterScene("WeaponSheet", [&engine](Scene&) { BuildWeaponSheet(*engine); });
    engine->LoadSceneNow("WeaponSheet");
    engine->StepFrames(3);

    const char* keep = std::getenv("BOXFIRE_SHOT_DIR");
    const std::string dir = keep && *keep ? std::string(keep) : ::testing::TempDir();
    // The process id keeps parallel runs from overwriting each other's picture.
    const std::string path = dir + "/boxfire-weapons-" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(renderer->Screenshot(path));
    Picture p;
    int channels = 0;
    // The 3 forces RGB output whatever the PNG stores, matching Marked's stride.
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
    ASSERT_NE(data, nullptr);
    p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
    if (!keep || !*keep)
        std::remove(path.c_str());
    // Marked doesn't check bounds, so the size is settled before any cell is read.
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);

    constexpr int kW = kWeaponSheetCellWidth, kH = kWeaponSheetCellHeight;
    for (int id = 0; id < WeaponCatalogue::kWeaponCount; ++id) {
        const int x = kW * (id % kWeaponSheetColumns), y = kH * (id / kWeaponSheetColumns);
        // The model's rectangle ends 2 pixels short of mid-cell; the icon's starts 10 past it and
        // ends 2 before the cell's right edge.
        EXPECT_GT(p.Marked(x + 2, y + 24, kW / 2 - 4, kH - 28), 150) << "the model of weapon " << id;
        EXPECT_GT(p.Marked(x + kW / 2 + 10, y + 20, kW / 2 - 12, kH - 24), 150) << "the icon of weapon " << id;
    }
}

} // namespace
} // namespace bf::test
