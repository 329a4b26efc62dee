#pragma once
#include "platform/core/Math.h"

namespace bf {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// The scene-wide look the renderer applies to every camera: ambient light, the sky that
// Skybox cameras clear to, fog and the reach of shadows. Scene builders set it through
// Renderer::settings().
struct RenderSettings {
    Color ambientLight{0.42f, 0.45f, 0.52f, 1};
    // Sky gradient: straight up, at the horizon and below it.
    Color skyColor{0.33f, 0.55f, 0.88f, 1};
    Color horizonColor{0.78f, 0.86f, 0.94f, 1};
    Color groundColor{0.36f, 0.34f, 0.31f, 1};

    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.7f, 0.78f, 0.86f, 1};
    float fogDensity = 0.01f;          // exponential modes
    float fogStartDistance = 20;       // linear mode
    float fogEndDistance = 300;

    float shadowDistance = 60;         // shadows are drawn this far from the camera
    int shadowResolution = 2048;       // texels along each side of the shadow map
};

} // namespace bf
