#pragma once
// A small CPU rasteriser for block models and maps: deterministic, headless, no GL. It
// draws weapon icons that always match their models, the top-down footprint a spawn map
// shows, and a review picture per map.
//
//   Side          the model from its left, forward pointing right (icons)
//   Top           straight down, north (+z) up, shaded by height (footprints)
//   ThreeQuarter  from the south-west and above (review pictures)
//
// Faces are flat-shaded under a fixed light; with `outline` the silhouette gets a dark
// edge one pixel wide, so that icons read on any background.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace bf {

class ContentLibrary;
struct BlockModel;
struct MapData;
struct UIImage;

struct RasterImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // rows top to bottom
    // World to picture: x right and y down in pixels of this image, z the depth. What a
    // spawn map needs to put a button over a point.
    Matrix4 worldToPixel{1.0f};

    Vector2 PixelOf(Vector3 world) const { return Vector2(worldToPixel * Vector4(world, 1)); }

    Color At(int x, int y) const;
    // False, with a log line, when the file cannot be written.
    bool WritePng(const std::string& path) const;
    // Into a UI image (rows bottom to top, four channels); bumps its version.
    void CopyTo(UIImage& image) const;
};

enum class RasterView { Side, Top, ThreeQuarter };

struct RasterOptions {
    int width = 256, height = 128;
    RasterView view = RasterView::Side;
    bool outline = true;
    Color background = Color::Clear();
    float margin = 0.06f;        // of the picture's size, on every side; negative crops the edges
    bool markers = false;        // maps: spawn points, volumes and the offline root as dots
};

RasterImage RasterModel(const ContentLibrary& library, const BlockModel& model, const RasterOptions& options,
                        std::string_view palette = {});
RasterImage RasterMap(const ContentLibrary& library, const MapData& map, const RasterOptions& options);

} // namespace bf
