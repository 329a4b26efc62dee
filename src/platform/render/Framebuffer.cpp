/*
 * Builds, binds, resolves and frees one GL framebuffer with its attachments. Ensure is the entry
 * point: it compares the wanted spec with the stored one and rebuilds everything on a difference.
 * The stored spec also tells Release which kind of object the attachment names refer to, so the
 * two must stay in step. A zero `fbo_` means nothing is allocated.
 */
#include "platform/render/Framebuffer.h"

#include <spdlog/spdlog.h>

namespace bf {

Framebuffer::~Framebuffer() { Release(); }

void Framebuffer::Release() {
    if (!fbo_)
        return;
    glDeleteFramebuffers(1, &fbo_);
    // Multisampled attachments are renderbuffers, the others textures.
    if (multisampled()) {
        glDeleteRenderbuffers(1, &color_);
        glDeleteRenderbuffers(1, &depth_);
    } else {
        // GL ignores the name 0, so a target without colour or depth needs no check here.
        glDeleteTextures(1, &color_);
        glDeleteTextures(1, &depth_);
    }
    // Zeroing the names makes a second Release harmless and makes the next Ensure rebuild.
    fbo_ = color_ = depth_ = 0;
}

// A rebuild leaves the new framebuffer bound, but an unchanged spec returns without binding, so
// callers use Bind before drawing.
bool Framebuffer::Ensure(const Spec& spec) {
    if (fbo_ && spec == spec_)
        return true;
    // Must run before `spec_` is overwritten: going from 4 samples to 0, the new spec would send
    // renderbuffer names to glDeleteTextures.
    Release();
    spec_ = spec;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    int w = spec.width, h = spec.height;
    if (multisampled()) {
        if (spec.colorFormat) {
            glGenRenderbuffers(1, &color_);
            glBindRenderbuffer(GL_RENDERBUFFER, color_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, spec.samples, spec.colorFormat, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        }
        if (spec.depth) {
            glGenRenderbuffers(1, &depth_);
            glBindRenderbuffer(GL_RENDERBUFFER, depth_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, spec.samples, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        }
    } else {
        if (spec.colorFormat) {
            glGenTextures(1, &color_);
            glBindTexture(GL_TEXTURE_2D, color_);
            bool floating = spec.colorFormat == GL_RGBA16F || spec.colorFormat == GL_R16F;
            // No pixels are uploaded, but GL still checks that format and type suit the internal
            // format.
            GLenum format = spec.colorFormat == GL_R16F || spec.colorFormat == GL_R8 ? GL_RED : GL_RGBA;
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(spec.colorFormat), w, h, 0, format,
                         floating ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
            // Only mip level 0 exists, and GL's default minifying filter expects mipmaps, so
            // without a filter set here the texture would sample as incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(spec.filter));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(spec.filter));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        }
        if (spec.depth) {
            glGenTextures(1, &depth_);
            glBindTexture(GL_TEXTURE_2D, depth_);
            // Same depth format as the multisampled branch, because a depth blit between the two
            // requires matching formats.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                         nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
        }
    }
    // A new framebuffer draws to colour attachment 0 by default; with no image there, GL 3.3 would
    // report it incomplete.
    if (!spec.colorFormat) {
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        spdlog::error("framebuffer {}x{} with {} samples is incomplete (status 0x{:x})", w, h, spec.samples,
                      status);
        // Frees the partial objects but keeps the spec, so width() and height() still report the
        // refused size and the same request is tried again next time.
        Release();
        return false;
    }
    return true;
}

void Framebuffer::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, spec_.width, spec_.height);
}

void Framebuffer::ResolveInto(const Framebuffer& target, bool withDepth) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.fbo_);
    GLbitfield mask = GL_COLOR_BUFFER_BIT | (withDepth ? GL_DEPTH_BUFFER_BIT : 0);
    // Resolving samples needs equal rectangles, and copying depth allows only GL_NEAREST.
    glBlitFramebuffer(0, 0, width(), height(), 0, 0, target.width(), target.height(), mask, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo_);
}

} // namespace bf
