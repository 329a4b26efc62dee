/*
 * Clamps the size to at least 1 x 1 and takes a fresh id from an atomic counter.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <atomic>

#include "platform/ui/UIDrawList.h"

namespace bf {

namespace {
std::atomic<uint32_t> nextId{1};
}

RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(kRenderTargetBit | nextId++) {}

} // namespace bf
