#pragma once
#include "platform/ui/Graphic.h"

namespace bf {

// Shows a texture as it is: a UIImage of the UI, or a render target of the renderer
// (an id with kRenderTargetBit, such as the mini-map camera's), tinted by `color`.
class RawImage final : public Graphic {
public:
    uint32_t texture = 0;
    Rect uvRect{{0, 0}, {1, 1}};

    void Populate(const Context& context) override;
};

} // namespace bf
