#pragma once
#include <memory>

#include <epoxy/gl.h>

#include "platform/render/FrameEffects.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/ScreenTriangle.h"
#include "platform/render/ShaderProgram.h"

namespace bf {

class PostProcessVolume;

// The GL side of post-processing. From the scene's colour and depth it makes, as the
// volume asks: an ambient occlusion term from depth alone (a screen-space hemisphere
// test), a glow from the bright parts (half size, blurred), and a blurred copy for depth
// of field; one final pass mixes them with the vignette. Needs a current GL context for
// its whole life.
class PostProcessStack {
public:
    PostProcessStack();
    // Returns the finished picture's texture, valid until the next call.
    GLuint Apply(const SceneImage& scene, const PostProcessVolume& volume);

private:
    // Separable blur of `source` into `target` (through `scratch`), `radius` pixels.
    void Blur(GLuint source, Framebuffer& scratch, Framebuffer& target, float radius);

    ShaderProgram occlusion_, bright_, blur_, combine_;
    ScreenTriangle screen_;
    Framebuffer occlusionTarget_, bloomA_, bloomB_, dofA_, dofB_, output_;
};

} // namespace bf
