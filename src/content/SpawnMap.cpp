/*
 * Draws the island from above into an image, lays a grid and a legend over and beside it, and puts
 * one pressable pin on each spawn point. The raster image that gives the picture also converts
 * world positions to pixels, so pins and picture agree as long as both come from the same image
 * and sit in equal frames. Decoration is made deaf to presses; of the map's elements, the pins
 * alone answer them.
 */
#include "content/SpawnMap.h"

#include <string>

#include "content/BlockRaster.h"
#include "content/MenuBuilder.h"
#include "content/MenuTheme.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace bf {

namespace {

using menukit::MenuBuilder;

constexpr int kFootprintPixels = 512;
constexpr int kGridCells = 8;
// The island's water runs 60 past the barrier: the map keeps a band of it and crops the rest.
constexpr float kFootprintMargin = -0.16f;
// The frame's glass shows round the picture as its border.
constexpr float kFrameBorder = 4;
constexpr Color kSea{0.07f, 0.20f, 0.32f, 1};
constexpr Color kGridLine{1, 1, 1, 0.14f};
constexpr Color kGridText{1, 1, 1, 0.55f};
constexpr Color kPinRim{0.05f, 0.06f, 0.09f, 0.9f};
constexpr Color kPinDot{0.96f, 0.97f, 1.0f, 1};

// Turns raycasts off, so that a press on the picture, a grid line or a marker is not caught there
// but can reach the pin.
Image* Picture(MenuBuilder& ui, GameObject* go, Color color, SpriteShape shape) {
    Image* image = ui.Paint(go, color, shape);
    image->raycastTarget = false;
    return image;
}

Text* Caption(MenuBuilder& ui, const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size,
              const std::string& text, int fontSize, TextAnchor align, Color color) {
    GameObject* go = ui.Rect(name, parent, at, offset, size);
    Text* label = ui.Label("Text", go, text, fontSize, align, color);
    label->raycastTarget = false;
    return label;
}

// A pin as the map draws spot `i`: a dark rim, child 0 the marker (hidden), a light dot.
GameObject* Pin(MenuBuilder& ui, const std::string& name, GameObject* parent, Vector2 at, Vector2 offset) {
    GameObject* pin = ui.Rect(name, parent, at, offset, {kSpawnPinSize, kSpawnPinSize});
    ui.Paint(pin, kPinRim, SpriteShape::Circle); // the press area
    // The marker has to be created first: the legend and the map reach it as child 0. It is larger
    // than the dot drawn after it, so once shown it appears as a coloured ring.
    GameObject* marker = ui.Inset("Marker", pin, 2);
    Picture(ui, marker, Color::White(), SpriteShape::Circle);
    marker->SetActive(false);
    Picture(ui, ui.Inset("Dot", pin, 6.5f), kPinDot, SpriteShape::Circle);
    return pin;
}

// Map-screen furniture over the picture: a lettered grid for calling out places, and north.
void BuildGrid(MenuBuilder& ui, GameObject* footprint) {
    GameObject* grid = ui.Fill("Grid", footprint);
    // Starts at 1 because eight cells need seven inner lines; the first stands at 1/8 = 0.125 and
    // the frame's edges get none.
    for (int i = 1; i < kGridCells; ++i) {
        const float at = float(i) / kGridCells;
        auto line = [&](const std::string& name, Vector2 min, Vector2 max) {
            GameObject* go = ui.Fill(name, grid);
            auto* rt = go->GetComponent<RectTransform>();
            rt->anchorMin = min;
            rt->anchorMax = max;
            // Where both anchors share a coordinate the line gets 1 unit of thickness; where they
            // span the parent, 0 adds nothing to the stretch. Column 1 has anchors (0.125, 0) and
            // (0.125, 1), hence the size {1, 0}.
            rt->sizeDelta = {min.x == max.x ? 1.0f : 0.0f, min.y == max.y ? 1.0f : 0.0f};
            Picture(ui, go, kGridLine, SpriteShape::None);
        };
        line("Column " + std::to_string(i), {at, 0}, {at, 1});
        line("Row " + std::to_string(i), {0, at}, {1, at});
    }
    for (int i = 0; i < kGridCells; ++i) {
        // The middle of cell i as a share of the side: 0.0625 for the first and 0.9375 for the
        // last.
        const float centre = (i + 0.5f) / kGridCells;
        Caption(ui, "Letter " + std::to_string(i), grid, {centre, 1}, {0, -10}, {30, 16}, std::string(1, char('A' + i)),
                11, TextAnchor::MiddleCenter, kGridText);
        // Numbers count down from the top while anchors run upwards, so the share is flipped:
        // number 1 stands at y 0.9375.
        Caption(ui, "Number " + std::to_string(i), grid, {0, 1 - centre}, {10, 0}, {20, 16}, std::to_string(i + 1), 11,
                TextAnchor::MiddleCenter, kGridText);
    }
    GameObject* north = ui.Rect("North", footprint, {1, 1}, {30, -20}, {26, 40});
    Picture(ui, ui.Rect("Arrow", north, {0.5f, 1}, {0, -8}, {16, 16}), menukit::kAccent, SpriteShape::Triangle);
    Caption(ui, "Letter", north, {0.5f, 0}, {0, 10}, {26, 20}, "N", 15, TextAnchor::MiddleCenter, menukit::kText);
}

// What the pins mean, beside the map.
void BuildLegend(MenuBuilder& ui, GameObject* area) {
    GameObject* legend = ui.Rect("Legend", area, {1, 0}, {86, 60}, {140, 100});
    const std::pair<const char*, const Color*> rows[] = {
        {"FREE", nullptr}, {"TAKEN", &kSpawnEnemyColor}, {"YOU", &kSpawnPlayerColor}};
    for (int i = 0; i < 3; ++i) {
        // Rows are 32 units apart, at y -16, -48 and -80 from the legend's top edge.
        GameObject* row = ui.Rect(rows[i].first, legend, {0, 1}, {70, -16 - 32.0f * i}, {140, 28});
        GameObject* pin = Pin(ui, "Pin", row, {0, 0.5f}, {kSpawnPinSize / 2, 0});
        // A legend pin only explains, so its rim, the one part of a pin that takes presses, is
        // switched off.
        pin->GetComponent<Image>()->raycastTarget = false;
        // A row without a colour stands for a free spot and leaves the marker hidden, as on the
        // map.
        if (rows[i].second) {
            GameObject& marker = pin->transform().GetChild(0)->gameObject();
            marker.GetComponent<Image>()->color = *rows[i].second;
            marker.SetActive(true);
        }
        Caption(ui, "Label", row, {0, 0.5f}, {84, 0}, {100, 24}, rows[i].first, 14, TextAnchor::MiddleLeft,
                menukit::kMuted);
    }
}

} // namespace

RasterImage SpawnMapFootprint(const ContentLibrary& library, const MapData& island) {
    return RasterMap(library, island,
                     {.width = kFootprintPixels, .height = kFootprintPixels, .view = RasterView::Top, .outline = false,
                      .background = kSea, .margin = kFootprintMargin});
}

GameObject* BuildSpawnMap(MenuBuilder& ui, GameObject* area, const ContentLibrary& library, const MapData& island,
                          const Transform* spawnPoints) {
    const RasterImage footprint = SpawnMapFootprint(library, island);
    UIImage& pixels = ui.engine().Get<UISystem>()->CreateImage(footprint.width, footprint.height, 4);
    footprint.CopyTo(pixels);
    GameObject* picture = ui.Inset("Footprint", area, kFrameBorder);
    Image* image = Picture(ui, picture, Color::White(), SpriteShape::None);
    image->sprite = Sprite::FromImage(pixels);
    image->type = Image::Type::Simple;
    BuildGrid(ui, picture);
    BuildLegend(ui, area);

    // Inset by the same border as the picture, so that a share of this frame is the same place on
    // the picture. Pins are added in spawn point order, which makes the child index the spawn
    // index; null spawn points end the loop at once.
    GameObject* list = ui.Inset("ListSpawnPosition", area, kFrameBorder);
    for (int i = 0; spawnPoints && i < spawnPoints->childCount(); ++i) {
        // The rect's anchor is a share of the frame, y up; the picture's pixels run y down.
        Vector2 px = footprint.PixelOf(spawnPoints->GetChild(i)->position());
        // Pixel (128, 128) of the 512-pixel picture becomes (0.25, 0.75): a quarter in from the
        // left and a quarter down from the top.
        Vector2 at{px.x / footprint.width, 1 - px.y / footprint.height};
        Pin(ui, "Spawn " + std::to_string(i), list, at, {0, 0})->AddComponent<Button>();
    }
    return list;
}

} // namespace bf
