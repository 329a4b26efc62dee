#pragma once
#include <epoxy/gl.h>

#include "platform/core/Math.h"

namespace bf {

class Camera;

// What the quality layer decides for one frame.
struct FrameQuality {
    int msaaSamples = 0;         // 0, 2 or 4 on the screen cameras' target
    float renderScale = 1;       // fraction of the window the scene is drawn at
    bool nearestUpscale = false; // blocky instead of smooth when scaling the scene up
    float shadowScale = 1;       // times the settings' shadow map resolution
};

// The screen cameras' picture after they all drew, single-sampled, at render scale.
struct SceneImage {
    GLuint color = 0, depth = 0;
    int width = 0, height = 0;
    const Camera* camera = nullptr; // the last screen camera, whose depth is in `depth`
    Matrix4 projection{1};
};

// Hook through which frame-wide quality and post-processing (the fx module) reach the
// renderer without it knowing them. Install with Renderer::SetFrameEffects.
class FrameEffects {
public:
    virtual ~FrameEffects() = default;
    // Once a frame, before the screen cameras draw; `camera` is the first of them.
    virtual FrameQuality BeginFrame(const Camera* camera) = 0;
    // Returns the texture to show: the scene's colour when nothing applies.
    virtual GLuint PostProcess(const SceneImage& scene) = 0;
    // The GL context is about to close: free every GPU object now.
    virtual void ReleaseGraphics() = 0;
};

} // namespace bf
