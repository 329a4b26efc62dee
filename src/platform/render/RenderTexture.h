#pragma once
#include <cstdint>

namespace bf {

// An off-screen picture a camera draws into (the mini-map). A UI quad shows it by
// naming id() as its texture. Hold it through shared_ptr; the renderer keeps the GPU
// copy while some camera targets it.
class RenderTexture {
public:
    RenderTexture(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // Carries kRenderTargetBit, so UI texture ids and render targets never collide.
    uint32_t id() const { return id_; }

private:
    int width_, height_;
    uint32_t id_;
};

} // namespace bf
