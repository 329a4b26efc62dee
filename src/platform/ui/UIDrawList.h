#pragma once
// The contract between the UI and the renderer. Each frame the UI lays out its canvases
// and fills a UIDrawList; the renderer draws it over the 3D scene without knowing any
// widget. Headless, nobody draws the list, but it is still built and testable.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace bf {

// Texture ids in a quad: 0 is plain colour, ids with kRenderTargetBit name a render
// target of the renderer (the mini-map camera's), all others a UIImage below.
inline constexpr uint32_t kRenderTargetBit = 0x80000000u;

// Pixels the UI owns (font atlas, procedural sprites and icons). The renderer uploads
// an image again whenever its version changes.
struct UIImage {
    uint32_t id = 0;
    int width = 0, height = 0;
    int channels = 4;            // 1 (coverage, tinted by the quad colour) or 4 (RGBA)
    std::vector<uint8_t> pixels; // rows bottom to top
    uint32_t version = 0;
};

// One rectangle in canvas units: for a screen canvas these are window pixels with the
// origin at the bottom-left, y up; for a world canvas they are local to `model`.
struct UIQuad {
    Vector2 min{0, 0}, max{0, 0};
    Vector2 uvMin{0, 0}, uvMax{1, 1};
    Color color = Color::White();
    uint32_t texture = 0;
};

struct UIBatch {
    bool worldSpace = false;
    Matrix4 model{1.0f};         // world canvases: canvas units to world
    int sortingOrder = 0;        // screen canvases draw in ascending order
    std::vector<UIQuad> quads;   // in draw order, back to front
};

struct UIDrawList {
    std::vector<UIBatch> batches;            // world batches first, then screen by order
    std::vector<const UIImage*> images;      // every image a quad may name
    void Clear() {
        batches.clear();
        images.clear();
    }
};

} // namespace bf
