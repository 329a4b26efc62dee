/*
 * Turns window size or density into one scale factor, falling back to 1 on unusable sizes or
 * densities.
 */
#include "platform/ui/CanvasScaler.h"

#include <cmath>

namespace bf {

float CanvasScaler::ScaleFor(int width, int height, float dpi) const {
    switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize: return scaleFactor > 0 ? scaleFactor : 1.0f;
    case ScaleMode::ConstantPhysicalSize: return dpi > 0 && referenceDpi > 0 ? dpi / referenceDpi : 1.0f;
    case ScaleMode::ScaleWithScreenSize: break;
    }
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || width <= 0 || height <= 0)
        return 1.0f;
    // Twice the width and equal height give logs 1 and 0; a match of 0.5 yields 2^0.5, about 1.41.
    const float logW = std::log2(static_cast<float>(width) / referenceResolution.x);
    const float logH = std::log2(static_cast<float>(height) / referenceResolution.y);
    return std::exp2(Mathf::Lerp(logW, logH, matchWidthOrHeight));
}

} // namespace bf
