#pragma once
#include <epoxy/gl.h>

namespace bf {

// An off-screen GL target. Single-sampled ones keep their colour and depth in textures
// that later passes sample; multisampled ones keep them in renderbuffers and are read by
// resolving into a single-sampled target of the same size.
class Framebuffer {
public:
    struct Spec {
        int width = 1, height = 1;
        int samples = 0;               // 0 or 1: single-sampled
        GLenum colorFormat = GL_RGBA8; // 0: no colour (a shadow map)
        bool depth = true;
        GLenum filter = GL_LINEAR;     // colour texture sampling
        bool operator==(const Spec&) const = default;
    };

    Framebuffer() = default;
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    // Rebuilds the attachments only when the spec changed. False, with a log line, when
    // the driver refuses the combination.
    bool Ensure(const Spec& spec);
    void Release();

    // Binds for drawing and reading, with the viewport over the whole target.
    void Bind() const;
    // Copies colour (and depth) into `target`, which must be single-sampled and as large.
    void ResolveInto(const Framebuffer& target, bool withDepth) const;

    GLuint fbo() const { return fbo_; }
    GLuint colorTexture() const { return color_; }
    GLuint depthTexture() const { return depth_; }
    int width() const { return spec_.width; }
    int height() const { return spec_.height; }
    bool multisampled() const { return spec_.samples > 1; }

private:
    Spec spec_;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
};

} // namespace bf
