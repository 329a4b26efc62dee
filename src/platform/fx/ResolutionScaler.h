#pragma once
#include "platform/fx/QualitySettings.h"
#include "platform/render/RegisteredComponent.h"

namespace bf {

// Draws the scene at a fraction of the window and stretches it back up, trading detail
// for speed. While the first screen camera stands still it may use a separate factor
// (sharper when nothing moves, say). The first enabled scaler of the engine counts.
class ResolutionScaler : public RegisteredComponent<ResolutionScaler, QualitySettings> {
public:
    enum class Method {
        Quad,  // the small picture is filtered smoothly onto the window
        Point, // each small pixel becomes a block
    };

    static constexpr float kMinFactor = 0.5f;

    Method method = Method::Quad;
    float downsamplingFactor = 1;       // kMinFactor..1 of the window, while the view moves
    float staticDownsamplingFactor = 1; // kMinFactor..1, while the view stands still
    // Shrinks the shadow map with the factor, so shadows cost less as well.
    bool shadowManagement = true;
};

} // namespace bf
