#pragma once
#include "platform/core/Math.h"
#include "platform/fx/QualitySettings.h"
#include "platform/render/RegisteredComponent.h"

namespace bf {

// The scene's post-processing: four effects, each with a switch, over the screen
// cameras' picture. The volume works while the component is enabled (SetEnabled) and
// its object active; the first such volume counts.
class PostProcessVolume : public RegisteredComponent<PostProcessVolume, QualitySettings> {
public:
    struct Vignette {
        bool enabled = false;
        float intensity = 0.45f;  // darkening at the corners, 0..1
        float smoothness = 0.45f; // width of the fade, 0..1
        Color color = Color::Black();
    };
    struct AmbientOcclusion {
        bool enabled = false;
        float intensity = 1.0f;   // 0..2
        float radius = 0.6f;      // world units around each point
    };
    struct DepthOfField {
        bool enabled = false;
        float focusDistance = 8;  // world units in front of the camera
        float focusRange = 6;     // depth over which things go from sharp to fully blurred
        float blurRadius = 4;     // pixels of the full blur at render scale
    };
    struct Bloom {
        bool enabled = false;
        float intensity = 0.6f;
        float threshold = 0.9f;   // brightness (0..1) above which pixels glow
    };

    Vignette vignette;
    AmbientOcclusion ambientOcclusion;
    DepthOfField depthOfField;
    Bloom bloom;

    bool anyEffect() const {
        return vignette.enabled || ambientOcclusion.enabled || depthOfField.enabled || bloom.enabled;
    }
};

} // namespace bf
