/*
 * Owns the framebuffers a frame passes through and moves the picture from one to the next.
 * BeginScene prepares the scene target, ResolveScene makes it readable as textures once drawing is
 * done, Compose stretches a texture over the final image, and Present and ReadFinal both read that
 * image. Render textures have their own targets, keyed by texture id, which last until KeepOnly
 * drops them.
 */
#include "platform/render/FrameTargets.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"

namespace bf {

namespace {
// Alpha is forced to 1, so the final image is opaque whatever the scene left there.
constexpr const char* kCopyFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTexture, vUV).rgb, 1.0); }
)";
}

// Querying the sample limit needs a current GL context, so construct this after the context
// exists.
FrameTargets::FrameTargets() : copy_("copy", {ScreenTriangle::kVertexShader}, {kCopyFragment}) {
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
}

Framebuffer& FrameTargets::BeginScene(int width, int height, int samples) {
    // Requests of 0 or 1 mean no multisampling; 8 on a driver that allows 4 becomes 4.
    int wanted = samples > 1 ? std::min(samples, maxSamples_) : 0;
    if (wanted != samples && samples > 1)
        spdlog::warn("{}x anti-aliasing asked, the driver allows {}x", samples, maxSamples_);
    if (!scene_.Ensure({width, height, wanted, GL_RGBA8, true, GL_LINEAR}) && wanted)
        scene_.Ensure({width, height, 0, GL_RGBA8, true, GL_LINEAR}); // fall back to no MSAA
    scene_.Bind();
    // glClear obeys the scissor box and the depth mask, so state left by an earlier pass could
    // keep old pixels or depth alive.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return scene_;
}

const Framebuffer& FrameTargets::ResolveScene() {
    if (!scene_.multisampled())
        return scene_;
    resolved_.Ensure({scene_.width(), scene_.height(), 0, GL_RGBA8, true, GL_LINEAR});
    scene_.ResolveInto(resolved_, true);
    return resolved_;
}

Framebuffer& FrameTargets::TargetFor(const RenderTexture& texture) {
    auto& slot = textures_[texture.id()];
    if (!slot)
        slot = std::make_unique<Framebuffer>();
    slot->Ensure({texture.width(), texture.height(), 0, GL_RGBA8, true, GL_LINEAR});
    return *slot;
}

GLuint FrameTargets::TextureOf(uint32_t id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? 0 : it->second->colorTexture();
}

void FrameTargets::KeepOnly(const std::vector<Camera*>& cameras) {
    // Erasing an entry destroys its Framebuffer and with it the GL objects, so the context must be
    // current. An empty camera list drops every target.
    std::erase_if(textures_, [&](const auto& entry) {
        return std::none_of(cameras.begin(), cameras.end(), [&](const Camera* c) {
            return c->targetTexture && c->targetTexture->id() == entry.first;
        });
    });
}

void FrameTargets::Compose(GLuint texture, int width, int height, bool nearest) {
    final_.Ensure({width, height, 0, GL_RGBA8, false, GL_LINEAR});
    final_.Bind();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    // Filters belong to the texture object, so this setting stays on the source after the call; it
    // is set each time because `nearest` may change between frames.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    copy_.Use();
    copy_.Set("uTexture", 0);
    screen_.Draw();
}

void FrameTargets::Present() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, final_.fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, final_.width(), final_.height(), 0, 0, final_.width(), final_.height(),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool FrameTargets::ReadFinal(std::vector<uint8_t>& rgb, int& width, int& height) const {
    // The final image has no framebuffer until Compose first builds it.
    if (!final_.fbo())
        return false;
    width = final_.width();
    height = final_.height();
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, final_.fbo());
    // GL pads rows to 4 bytes by default: a 5-pixel row of 15 bytes would take 16 and run past the
    // tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL counts rows from the bottom; image files from the top.
    rgb.resize(rows.size());
    size_t stride = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.data() + (height - 1 - y) * stride, stride, rgb.data() + y * stride);
    return true;
}

} // namespace bf
