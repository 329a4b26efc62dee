#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bf {

// Sets the size of a screen canvas's units. ScaleWithScreenSize lays the canvas out as if
// the window were referenceResolution and scales the result to the real window, blending
// between matching its width (0) and its height (1) in log space; so an anchored
// position lands at the same proportional place on every screen whose aspect matches.
class CanvasScaler final : public Component {
public:
    enum class ScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;                 // ConstantPixelSize
    Vector2 referenceResolution{800, 600};    // ScaleWithScreenSize
    float matchWidthOrHeight = 0.0f;          // ScaleWithScreenSize
    float referenceDpi = 96.0f;               // ConstantPhysicalSize: one unit per pixel at this dpi

    // Screen pixels per canvas unit on a window of this size and density.
    float ScaleFor(int width, int height, float dpi) const;
};

} // namespace bf
