#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "content/BlockRaster.h"
#include "content/ContentLibrary.h"
#include "platform/ui/UIDrawList.h"
#include "support/TempDir.h"

extern char** environ;

namespace bf::test {
namespace {

const ContentLibrary& Assets() { return ContentLibrary::Shared(); }

float Distance(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

// The covered columns of an image: first and last.
std::pair<int, int> CoveredColumns(const RasterImage& img) {
    int lo = img.width, hi = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.At(x, y).a > 0.5f)
                lo = std::min(lo, x), hi = std::max(hi, x);
    return {lo, hi};
}

TEST(BlockRaster, AnIconShowsTheModelSideOnInItsPaletteWithAnOutline) {
    const BlockModel& rifle = *Assets().FindModel("rifle");
    RasterOptions o{.width = 200, .height = 100, .view = RasterView::Side};
    RasterImage a = RasterModel(Assets(), rifle, o);
    RasterImage b = RasterModel(Assets(), rifle, o);
    ASSERT_EQ(a.width, 200);
    ASSERT_EQ(a.height, 100);
    EXPECT_EQ(a.rgba, b.rgba); // the same picture every time
    auto [lo, hi] = CoveredColumns(a);
    // Fitted with its margin: the model spans the picture's width less 6 % a side.
    EXPECT_NEAR(lo, 12, 3);
    EXPECT_NEAR(hi, 188, 3);
    // The stock (back, -z) is on the left in its wood colour; the muzzle end on the right.
    Color stock = Assets().SlotColor("weapon_rifle", "stock");
    int row = -1;
    for (int y = 0; y < a.height && row < 0; ++y)
        if (Distance(a.At(lo + 8, y), stock) < 0.5f)
            row = y;
    EXPECT_GE(row, 0) << "no stock colour near the left end";
    // The silhouette's rim is dark and opaque.
    bool darkRim = false;
    for (int y = 0; y < a.height; ++y)
        if (a.At(lo, y).a > 0.5f)
            darkRim = darkRim || Distance(a.At(lo, y), Color::Black()) < 0.5f;
    EXPECT_TRUE(darkRim);
    // Empty space stays clear, so the icon sits on any panel.
    EXPECT_EQ(a.At(0, 0).a, 0);
}

TEST(BlockRaster, AFootprintIsShadedByHeightAndLeavesBarriersOut) {
    const MapData& map = *Assets().FindMap("sample");
    RasterOptions o{.width = 220, .height = 220, .view = RasterView::Top, .outline = false};
    RasterImage img = RasterMap(Assets(), map, o);
    // The map (44 wide with its ground slab) fills the picture; barriers 22.5 out do not
    // widen it. Pixel for world x, z: north (+z) up.
    float scale = 220 * 0.88f / 44;
    auto pixel = [&](float x, float z) {
        return img.At(static_cast<int>(110 + x * scale), static_cast<int>(110 - z * scale));
    };
    // East is right and north up: the high platform (wall colour) in the north-east, the
    // low one (also wall colour) in the south-west, brighter for its height.
    Color wall = Assets().SlotColor("map_sand", "wall");
    Color high = pixel(8, 8), low = pixel(-8, -8), ground = pixel(-3, -14);
    EXPECT_LT(Distance(low, wall), 0.3f);
    EXPECT_GT(high.r, low.r);
    EXPECT_EQ(ground.a, 1);
    EXPECT_LT(ground.r, Assets().SlotColor("map_sand", "ground").r); // ground is the lowest, shaded darkest
    // Outside the ground slab is the background.
    EXPECT_EQ(img.At(1, 1).a, 0);
    // The picture's own projection agrees, for what is laid over it (a spawn map's buttons).
    for (Vector3 p : {Vector3{8, 0, 8}, Vector3{-8, 2, -8}, Vector3{-3, 0, -14}}) {
        Vector2 px = img.PixelOf(p);
        EXPECT_NEAR(px.x, 110 + p.x * scale, 0.5f) << p.x << ", " << p.z;
        EXPECT_NEAR(px.y, 110 - p.z * scale, 0.5f) << p.x << ", " << p.z;
    }
}

TEST(BlockRaster, AnIconBecomesAUIImageTheRightWayUp) {
    RasterImage icon = RasterModel(Assets(), *Assets().FindModel("rifle"), {.width = 64, .height = 32});
    UIImage image;
    icon.CopyTo(image);
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 32);
    EXPECT_EQ(image.channels, 4);
    EXPECT_EQ(image.version, 1u);
    // UI images run bottom to top, raster images top to bottom.
    // The rifle is not symmetric top to bottom (the magazine hangs below), so a copy the
    // wrong way up differs.
    std::vector<uint8_t> flipped;
    for (int y = 31; y >= 0; --y)
        flipped.insert(flipped.end(), icon.rgba.begin() + y * 64 * 4, icon.rgba.begin() + (y + 1) * 64 * 4);
    ASSERT_NE(flipped, icon.rgba);
    EXPECT_EQ(image.pixels, flipped);
}

int RunTool(std::vector<std::string> args) {
    std::string exe = BOXFIRE_CONTENT_EXE;
    std::vector<char*> argv{exe.data()};
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, BOXFIRE_CONTENT_EXE, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Png {
    int width = 0, height = 0;
};
Png ReadPng(const std::string& path) {
    Png png;
    int channels = 0;
    if (unsigned char* data = stbi_load(path.c_str(), &png.width, &png.height, &channels, 4))
        stbi_image_free(data);
    return png;
}

TEST(ContentTool, WritesIconsFootprintsAndALitScreenshot) {
    TempDir dir;
    ASSERT_EQ(RunTool({"icon", "rifle", dir / "rifle.png"}), 0);
    EXPECT_EQ(ReadPng(dir / "rifle.png").width, 256);
    ASSERT_EQ(RunTool({"footprint", "sample", dir / "map.png"}), 0);
    EXPECT_EQ(ReadPng(dir / "map.png").height, 512);
    EXPECT_NE(RunTool({"icon", "no_such_model", dir / "none.png"}), 0);
    // Every model gets an icon and every map its footprint and review picture.
    ASSERT_EQ(RunTool({"all", dir / "all"}), 0);
    for (const std::string& m : Assets().ModelNames())
        EXPECT_EQ(ReadPng(dir / ("all/icon_" + m + ".png")).width, 256) << m;
    for (const std::string& m : Assets().MapNames()) {
        EXPECT_EQ(ReadPng(dir / ("all/footprint_" + m + ".png")).width, 512) << m;
        EXPECT_EQ(ReadPng(dir / ("all/review_" + m + ".png")).width, 960) << m;
    }
    // Through the window: the tests run under Xvfb.
    ASSERT_EQ(RunTool({"screenshot", dir / "shot.png"}), 0);
    Png shot = ReadPng(dir / "shot.png");
    EXPECT_EQ(shot.width, 1280);
    EXPECT_EQ(shot.height, 720);
    // An arena as a gameplay scene loads it: the tool brings the camera and the light.
    ASSERT_EQ(RunTool({"screenshot", dir / "arena.png", "--arena", "7"}), 0);
    EXPECT_EQ(ReadPng(dir / "arena.png").width, 1280);
    ASSERT_EQ(RunTool({"screenshot", dir / "island.png", "--island"}), 0);
    EXPECT_EQ(ReadPng(dir / "island.png").width, 1280);
}

} // namespace
} // namespace bf::test
