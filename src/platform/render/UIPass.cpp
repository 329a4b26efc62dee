/*
 * Turns a UI draw list into textured, blended triangles. Both draw calls start in BeginPass, which
 * brings the image textures up to date through Sync and sets the GL state, then pass their own
 * kind of batch to DrawBatch with a matching projection. The passes of a frame share textures_ and
 * the synced_ mark, so a list drawn several times in a row has its images checked once. EndFrame
 * must run once a frame after the drawing: it clears that mark and ages the textures.
 */
#include "platform/render/UIPass.h"

#include <glm/gtc/matrix_transform.hpp>
#include <spdlog/spdlog.h>

#include "platform/ui/UIDrawList.h"

namespace bf {

namespace {

constexpr int kEvictAfterFrames = 300;

constexpr const char* kFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode; // 0 plain colour, 1 coverage in the red channel, 2 RGBA
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uMode == 1)
        c.a *= texture(uTexture, vUV).r;
    else if (uMode == 2)
        c *= texture(uTexture, vUV);
    fragColor = c;
}
)";

} // namespace

UIPass::UIPass() : shader_("ui", {VertexStream::kVertexShader}, {kFragment}) {}

UIPass::~UIPass() {
    for (auto& [id, t] : textures_)
        glDeleteTextures(1, &t.handle);
}

void UIPass::Sync(const UIDrawList& list) {
    // Compared by address only, so changes made to the list after its first pass are not picked up
    // until EndFrame clears the mark.
    if (synced_ == &list)
        return;
    synced_ = &list;
    for (const UIImage* image : list.images) {
        // Id 0 means a plain coloured quad, and render target ids are resolved through the lookup
        // when drawn, so neither has a texture here.
        if (!image || image->id == 0 || (image->id & kRenderTargetBit))
            continue;
        Texture& t = textures_[image->id];
        t.unusedFrames = 0;
        // A new entry starts at version 0, so without the handle test an image at version 0 would
        // pass for already uploaded.
        if (t.handle && t.version == image->version)
            continue;
        size_t expected = static_cast<size_t>(image->width) * image->height * image->channels;
        if (image->width <= 0 || image->height <= 0 || (image->channels != 1 && image->channels != 4) ||
            image->pixels.size() < expected) {
            spdlog::error("UI image {} is {}x{} with {} channels and {} bytes; it is not drawn", image->id,
                          image->width, image->height, image->channels, image->pixels.size());
            continue;
        }
        if (!t.handle)
            glGenTextures(1, &t.handle);
        glBindTexture(GL_TEXTURE_2D, t.handle);
        // Rows are tightly packed. At GL's default alignment of 4, a one-channel image 5 pixels
        // wide would be read as 8 bytes per row and come out skewed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        GLenum format = image->channels == 1 ? GL_RED : GL_RGBA;
        glTexImage2D(GL_TEXTURE_2D, 0, image->channels == 1 ? GL_R8 : GL_RGBA8, image->width, image->height, 0, format,
                     GL_UNSIGNED_BYTE, image->pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        t.version = image->version;
        t.channels = image->channels;
    }
}

void UIPass::DrawBatch(const UIBatch& batch, const Matrix4& viewProj, const Matrix4& model,
                       const TargetLookup& targets, int& drawCalls) {
    // The vertex shader has a single matrix, so the model is folded in; it applies to the vertex
    // first, then the view and projection.
    shader_.Set("uViewProj", viewProj * model);
    // One call per run of quads sharing a texture keeps the back-to-front order.
    for (size_t begin = 0; begin < batch.quads.size();) {
        // Textures 5, 5, 0, 5 give three runs of 2, 1 and 1 quads, drawn as 12, 6 and 6 vertices.
        uint32_t texture = batch.quads[begin].texture;
        size_t end = begin;
        vertices_.clear();
        for (; end < batch.quads.size() && batch.quads[end].texture == texture; ++end) {
            const UIQuad& q = batch.quads[end];
            StreamVertex a{{q.min.x, q.min.y, 0}, {q.uvMin.x, q.uvMin.y}, q.color};
            StreamVertex b{{q.max.x, q.min.y, 0}, {q.uvMax.x, q.uvMin.y}, q.color};
            StreamVertex c{{q.max.x, q.max.y, 0}, {q.uvMax.x, q.uvMax.y}, q.color};
            StreamVertex d{{q.min.x, q.max.y, 0}, {q.uvMin.x, q.uvMax.y}, q.color};
            // The corners go round the quad, and since the stream has no indices, a and c are
            // repeated to make two triangles.
            vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
        }
        // Must move on before the skip below, or a run with a missing texture would repeat
        // forever.
        begin = end;
        int mode = 0;
        GLuint handle = 0;
        if (texture & kRenderTargetBit) {
            handle = targets(texture);
            mode = 2;
        } else if (texture) {
            auto it = textures_.find(texture);
            if (it != textures_.end() && it->second.handle) {
                handle = it->second.handle;
                mode = it->second.channels == 1 ? 1 : 2;
            }
        }
        // A missing texture skips its quads rather than painting them as blocks.
        if (texture && !handle)
            continue;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, handle);
        shader_.Set("uMode", mode);
        stream_.Draw(vertices_);
        drawCalls++;
    }
}

void UIPass::BeginPass(const UIDrawList& list, bool depthTest) {
    Sync(list);
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    // A batch's quads share the plane z = 0, so depth written by one could reject the next one
    // drawn over it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target gathers coverage: 0.5 over 0.5 gives 0.5 + 0.5
    // * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shader_.Use();
    shader_.Set("uTexture", 0);
}

void UIPass::DrawScreen(const UIDrawList& list, int width, int height, const TargetLookup& targets,
                        int& drawCalls) {
    glViewport(0, 0, width, height);
    BeginPass(list, false);
    // The origin is the lower left corner with y going up; in an 800 pixel wide target, x = 400
    // lands at clip 0.
    Matrix4 pixels = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    for (const UIBatch& batch : list.batches)
        if (!batch.worldSpace)
            DrawBatch(batch, pixels, Matrix4(1), targets, drawCalls);
    // Clearing depth obeys the depth mask, so leaving it off would stop a later depth clear from
    // working.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Sets no viewport, unlike DrawScreen, so the caller's target and viewport must already be in
// place.
void UIPass::DrawWorld(const UIDrawList& list, const Matrix4& viewProj, const TargetLookup& targets,
                       int& drawCalls) {
    BeginPass(list, true);
    for (const UIBatch& batch : list.batches)
        if (batch.worldSpace)
            DrawBatch(batch, viewProj, batch.model, targets, drawCalls);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void UIPass::EndFrame() {
    synced_ = nullptr;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // An image last listed in frame 0 counts 1 at that frame's end and 301 at the end of frame
        // 300, when it is dropped. If listed again later, it is uploaded afresh.
        if (++it->second.unusedFrames > kEvictAfterFrames) {
            glDeleteTextures(1, &it->second.handle);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace bf
