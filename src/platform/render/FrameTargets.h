#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Framebuffer.h"
#include "platform/render/ScreenTriangle.h"
#include "platform/render/ShaderProgram.h"

namespace bf {

class Camera;
class RenderTexture;

// The frame's off-screen targets: the screen cameras' scene target (at render scale,
// multisampled or not), its single-sampled copy, one target per render texture, and the
// window-sized final image that the UI is drawn on, that is presented and that
// screenshots read. Keeping the final image ours makes a screenshot possible at any
// time after a frame, whatever the window system does with its back buffer.
class FrameTargets {
public:
    FrameTargets();

    // The scene target for this frame, bound and cleared to black.
    Framebuffer& BeginScene(int width, int height, int samples);
    // The scene as textures: the target itself, or its resolved copy when multisampled.
    const Framebuffer& ResolveScene();

    Framebuffer& TargetFor(const RenderTexture& texture);
    // Colour texture of a render texture id, or 0 while no camera has drawn it.
    GLuint TextureOf(uint32_t id) const;
    // Forgets the targets of render textures no camera holds any more.
    void KeepOnly(const std::vector<Camera*>& cameras);

    // Stretches `texture` over the final image of `width` x `height`, leaving it bound.
    void Compose(GLuint texture, int width, int height, bool nearest);
    // Copies the final image to the window's back buffer.
    void Present() const;
    // The final image as RGB rows from top to bottom; false before the first frame.
    bool ReadFinal(std::vector<uint8_t>& rgb, int& width, int& height) const;

private:
    Framebuffer scene_, resolved_, final_;
    std::unordered_map<uint32_t, std::unique_ptr<Framebuffer>> textures_;
    ShaderProgram copy_;
    ScreenTriangle screen_;
    int maxSamples_ = 0;
};

} // namespace bf
