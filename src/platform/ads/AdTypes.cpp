/*
 * Names the ad formats by table lookup and turns a banner's size kind into canvas units.
 */
#include "platform/ads/AdTypes.h"

#include <algorithm>

namespace bf {

std::string_view AdFormatName(AdFormat format) {
    constexpr std::string_view names[kAdFormatCount] = {"banner", "interstitial", "rewarded", "appOpen"};
    return names[static_cast<int>(format)];
}

Vector2 AdSize::On(Vector2 canvas) const {
    switch (kind) {
    case Kind::Fixed: return {width, height};
    // A 720-high canvas gives 72; a 400-high one gives 40, raised to 50.
    case Kind::FullWidthAdaptive: return {canvas.x, std::clamp(canvas.y * 0.1f, 50.0f, 90.0f)};
    case Kind::Smart: return {canvas.x, canvas.y < 400 ? 32.0f : 50.0f};
    }
    return {width, height};
}

} // namespace bf
