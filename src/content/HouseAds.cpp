/*
 * Paints the game's own advertisements in code and hands them to the ad service. Each row of the
 * poster table holds the texts, the colours and a paint function that draws figures or a gun as
 * outlined blocks. At registration every poster gets a blank painter, its paint function fills the
 * pixels, and the result is uploaded as a UI image. Drawing simply overwrites, so the order of
 * calls decides what stands in front.
 */
#include "content/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ads/AdService.h"
#include "platform/core/Engine.h"
#include "platform/ui/UISystem.h"

namespace bf {

namespace {

// A square RGBA picture painted with flat, outlined blocks, the look of the game's
// figures: every block has a lit top edge and a shaded right side. Coordinates are
// pixels from the top-left.
class BlockPainter {
public:
    // The gun shapes and figure positions below are written for this size and do not scale with
    // it.
    static constexpr int kSize = 256;

    // Starts with every byte zero, so pixels no block touches stay fully transparent.
    BlockPainter() : pixels_(kSize * kSize * 4, 0) {}

    // Clips to the picture, so a block may hang over an edge; a width or height of zero or less
    // paints nothing. Pixels are replaced, not blended, alpha included.
    void Fill(int x, int y, int w, int h, Color c) {
        for (int row = std::max(0, y); row < std::min(kSize, y + h); ++row)
            for (int col = std::max(0, x); col < std::min(kSize, x + w); ++col) {
                // Four bytes a pixel, row by row from the top: x 2, y 1 starts at byte (256 + 2) *
                // 4 = 1032.
                uint8_t* p = &pixels_[(row * kSize + col) * 4];
                p[0] = Byte(c.r);
                p[1] = Byte(c.g);
                p[2] = Byte(c.b);
                p[3] = Byte(c.a);
            }
    }
    // The outline lies outside the given rect, so a block covers 4 more pixels on each side and
    // can paint over a neighbour drawn earlier.
    void Block(int x, int y, int w, int h, Color c) {
        constexpr int kOutline = 4;
        Fill(x - kOutline, y - kOutline, w + 2 * kOutline, h + 2 * kOutline, kOutlineColor);
        Fill(x, y, w, h, c);
        // A fifth of the width, but at least 3 pixels so that thin parts still show their shade:
        // 52 wide gives 10, 14 wide gives 3.
        const int side = std::max(3, w / 5);
        Fill(x + w - side, y, side, h, Scale(c, 0.72f));
        // Stops short of the shaded side, which would otherwise lose its top corner.
        Fill(x, y, w - side, std::max(3, h / 8), Scale(c, 1.25f));
    }
    // The picture as a UI image, rows bottom to top as the UI keeps them.
    Sprite Upload(UISystem& ui) const {
        // Painted rows run top to bottom, so row 0 is copied to image row 255.
        UIImage& image = ui.CreateImage(kSize, kSize, 4);
        for (int row = 0; row < kSize; ++row)
            std::copy_n(&pixels_[row * kSize * 4], kSize * 4, &image.pixels[(kSize - 1 - row) * kSize * 4]);
        image.version++;
        return Sprite::FromImage(image);
    }

    // Channels stop at 1, so brightening a light colour can shift its hue slightly; alpha is kept.
    static Color Scale(Color c, float by) {
        return {std::min(1.0f, c.r * by), std::min(1.0f, c.g * by), std::min(1.0f, c.b * by), c.a};
    }

private:
    static constexpr Color kOutlineColor{0.06f, 0.06f, 0.09f, 1};
    // Clamps before rounding, so a value out of range cannot wrap around in the byte: 0.5 gives
    // 128, 1.2 gives 255.
    static uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
    std::vector<uint8_t> pixels_;
};

struct Look {
    Color skin, shirt, pants, hair;
};

// A standing block figure, `scale` of the picture's height, its feet at `baseY`.
void Figure(BlockPainter& p, const Look& look, int centreX, int baseY, float scale) {
    // Body measures are given for a figure 236 units tall and rounded to whole pixels one by one,
    // so at small scales parts may shift by a pixel against each other.
    auto s = [scale](float v) { return static_cast<int>(std::lround(v * scale)); };
    // At scale 1 with feet at 246 the top is 10, and the legs run from 10 + 168 = 178 down to 246.
    const int top = baseY - s(236);
    p.Block(centreX - s(40), top + s(168), s(34), s(68), look.pants);  // legs
    p.Block(centreX + s(6), top + s(168), s(34), s(68), look.pants);
    p.Block(centreX - s(76), top + s(84), s(28), s(80), look.shirt);   // arms
    p.Block(centreX + s(48), top + s(84), s(28), s(80), look.shirt);
    p.Block(centreX - s(76), top + s(156), s(28), s(18), look.skin);   // hands
    p.Block(centreX + s(48), top + s(156), s(28), s(18), look.skin);
    // Drawn after legs and arms: it ends at 170, two units below the top of the legs at 168, and
    // so hides the joint.
    p.Block(centreX - s(44), top + s(80), s(88), s(90), look.shirt);   // body
    p.Block(centreX - s(36), top + s(4), s(72), s(72), look.skin);     // head
    // Hair and eyes use Fill, since an outline would spill over the face. The hair, 16 units high,
    // also covers the head's lit top edge.
    p.Fill(centreX - s(36), top + s(4), s(72), s(16), look.hair);
    p.Fill(centreX - s(20), top + s(36), s(10), s(14), {0.08f, 0.08f, 0.1f, 1}); // eyes
    p.Fill(centreX + s(8), top + s(36), s(10), s(14), {0.08f, 0.08f, 0.1f, 1});
}

// A gun seen from the side, muzzle to the right, as blocks of its metal, its trim and
// wood, pixels from the picture's top-left.
struct GunBlock {
    int x, y, w, h;
    // The values index the colour list in Gun, so both must keep the same order.
    enum Part : uint8_t { Metal, Trim, Wood, Flame } part;
};
using GunShape = std::vector<GunBlock>;
// Blocks are painted in list order, later ones over earlier ones where they or their outlines
// meet.
const GunShape kRifle{{14, 112, 52, 34, GunBlock::Wood},  {62, 100, 104, 34, GunBlock::Metal},
                      {166, 108, 76, 14, GunBlock::Metal}, {112, 134, 24, 48, GunBlock::Trim},
                      {76, 134, 20, 38, GunBlock::Wood},   {96, 88, 40, 10, GunBlock::Trim}};
const GunShape kSniper{{10, 114, 60, 30, GunBlock::Wood},   {66, 106, 86, 28, GunBlock::Metal},
                       {152, 112, 96, 10, GunBlock::Metal}, {84, 74, 72, 20, GunBlock::Trim},
                       {78, 134, 20, 36, GunBlock::Wood},   {120, 134, 14, 30, GunBlock::Metal}};
const GunShape kShotgun{{10, 116, 60, 32, GunBlock::Wood},   {66, 104, 70, 32, GunBlock::Metal},
                        {136, 102, 106, 14, GunBlock::Metal}, {136, 120, 106, 12, GunBlock::Metal},
                        {158, 134, 54, 16, GunBlock::Wood},   {80, 136, 20, 36, GunBlock::Wood}};
const GunShape kLauncher{{14, 118, 44, 28, GunBlock::Metal},  {54, 96, 64, 64, GunBlock::Trim},
                         {118, 100, 126, 34, GunBlock::Metal}, {70, 160, 22, 34, GunBlock::Metal},
                         {150, 82, 30, 14, GunBlock::Trim}};
const GunShape kFlameGun{{18, 130, 80, 44, GunBlock::Trim},  {92, 106, 88, 30, GunBlock::Metal},
                         {180, 112, 60, 18, GunBlock::Metal}, {110, 136, 20, 36, GunBlock::Metal},
                         {226, 100, 20, 42, GunBlock::Flame}};

void Gun(BlockPainter& p, const GunShape& shape, Color metal, Color trim) {
    // Only metal and trim vary by poster; wood and flame are fixed.
    const Color colours[] = {metal, trim, {0.55f, 0.34f, 0.18f, 1}, {1.0f, 0.56f, 0.12f, 1}};
    for (const GunBlock& b : shape)
        p.Block(b.x, b.y, b.w, b.h, colours[b.part]);
}

const Look kHero{{0.96f, 0.76f, 0.58f, 1}, {0.20f, 0.48f, 0.86f, 1}, {0.18f, 0.20f, 0.28f, 1}, {0.30f, 0.18f, 0.10f, 1}};
const Look kRed{{0.96f, 0.76f, 0.58f, 1}, {0.86f, 0.26f, 0.24f, 1}, {0.24f, 0.18f, 0.18f, 1}, {0.12f, 0.10f, 0.10f, 1}};
const Look kZombie{{0.46f, 0.72f, 0.36f, 1}, {0.42f, 0.36f, 0.30f, 1}, {0.26f, 0.30f, 0.40f, 1}, {0.22f, 0.40f, 0.18f, 1}};
const Look kSkins[] = {
    {{0.96f, 0.76f, 0.58f, 1}, {0.98f, 0.72f, 0.10f, 1}, {0.14f, 0.14f, 0.18f, 1}, {0.95f, 0.95f, 0.95f, 1}},
    {{0.70f, 0.50f, 0.36f, 1}, {0.56f, 0.24f, 0.74f, 1}, {0.92f, 0.92f, 0.96f, 1}, {0.10f, 0.08f, 0.08f, 1}},
};

// `paint` is a plain function pointer, so the lambdas in the table cannot capture anything.
struct Poster {
    const char* headline;
    const char* body;
    const char* callToAction;
    const char* keyword;
    Color background, accent;
    void (*paint)(BlockPainter&);
};

const Poster kPosters[] = {
    {"BATTLE ROYALE", "Ten fighters drop in. One walks out.", "PLAY NOW", "mode",
     {0.10f, 0.20f, 0.42f, 1}, {1.0f, 0.66f, 0.16f, 1},
     [](BlockPainter& p) { Figure(p, kHero, 128, 246, 1.0f); }},
    {"TEAM DEATHMATCH", "Five against five. First team to 30 kills.", "PLAY NOW", "mode",
     {0.36f, 0.10f, 0.14f, 1}, {1.0f, 0.82f, 0.22f, 1},
     [](BlockPainter& p) {
         Figure(p, kRed, 76, 232, 0.8f);
         Figure(p, kHero, 180, 250, 0.9f);
     }},
    {"SURVIVAL", "The waves never stop. How long can you hold?", "PLAY NOW", "mode",
     {0.10f, 0.26f, 0.16f, 1}, {0.60f, 0.92f, 0.30f, 1},
     [](BlockPainter& p) {
         // Zombies first, the hero last and in front: his arms span 58 to 198 and overlap the left
         // zombie, which spans 15 to 133.
         Figure(p, kZombie, 74, 236, 0.78f);
         Figure(p, kZombie, 190, 226, 0.68f);
         Figure(p, kHero, 128, 252, 0.92f);
     }},
    {"SNIPER RIFLES", "One shot from across the map. Try one free for two minutes.", "TRY IT", "weapon",
     {0.12f, 0.14f, 0.20f, 1}, {0.36f, 0.80f, 1.0f, 1},
     [](BlockPainter& p) { Gun(p, kSniper, {0.32f, 0.36f, 0.42f, 1}, {0.14f, 0.16f, 0.20f, 1}); }},
    {"SHOTGUNS", "Close range, no second chances.", "TRY IT", "weapon",
     {0.26f, 0.16f, 0.10f, 1}, {1.0f, 0.60f, 0.22f, 1},
     [](BlockPainter& p) { Gun(p, kShotgun, {0.40f, 0.40f, 0.44f, 1}, {0.20f, 0.20f, 0.24f, 1}); }},
    {"GRENADE LAUNCHERS", "Clear a room before you walk in.", "TRY IT", "weapon",
     {0.18f, 0.22f, 0.12f, 1}, {0.90f, 0.86f, 0.30f, 1},
     [](BlockPainter& p) { Gun(p, kLauncher, {0.36f, 0.40f, 0.30f, 1}, {0.50f, 0.54f, 0.26f, 1}); }},
    {"FLAME GUNS", "Turn up the heat on the zombie hordes.", "TRY IT", "weapon",
     {0.30f, 0.10f, 0.06f, 1}, {1.0f, 0.50f, 0.12f, 1},
     [](BlockPainter& p) { Gun(p, kFlameGun, {0.42f, 0.42f, 0.46f, 1}, {0.80f, 0.22f, 0.14f, 1}); }},
    {"ASSAULT RIFLES", "Steady fire for every fight.", "TRY IT", "weapon",
     {0.14f, 0.18f, 0.26f, 1}, {0.98f, 0.76f, 0.24f, 1},
     [](BlockPainter& p) { Gun(p, kRifle, {0.28f, 0.30f, 0.34f, 1}, {0.16f, 0.16f, 0.20f, 1}); }},
    {"14 SKINS", "A new look for your fighter. Watch a video to try one.", "SEE SKINS", "skin",
     {0.22f, 0.10f, 0.34f, 1}, {0.98f, 0.42f, 0.78f, 1},
     [](BlockPainter& p) {
         // The smaller figure goes first, so that the larger one stands before it.
         Figure(p, kSkins[1], 70, 226, 0.72f);
         Figure(p, kSkins[0], 150, 252, 0.95f);
     }},
};

} // namespace

// Without an ad service nothing happens. Without a UI the posters are still added, with texts and
// colours but no picture. Every call adds the whole set, with no check for an earlier one.
void RegisterHouseAds(Engine& engine) {
    auto* ads = engine.Get<AdService>();
    UISystem* ui = engine.Get<UISystem>();
    if (!ads)
        return;
    for (const Poster& poster : kPosters) {
        AdCreative c;
        c.headline = poster.headline;
        c.body = poster.body;
        c.callToAction = poster.callToAction;
        c.advertiser = "BOXFIRE";
        c.background = poster.background;
        c.accent = poster.accent;
        c.keywords = {"Game", poster.keyword};
        if (ui) {
            // A new painter for each poster, so that no pixels carry over from the one before.
            BlockPainter painter;
            poster.paint(painter);
            c.picture = painter.Upload(*ui);
        }
        ads->AddHouseCreative(std::move(c));
    }
}

} // namespace bf
