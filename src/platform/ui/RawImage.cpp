/*
 * Draws the rect as one textured quad, flipping it by swapping texture coordinates while the
 * corners stay put.
 */
#include "platform/ui/RawImage.h"

#include <utility>

namespace bf {

void RawImage::Populate(const Context& ctx) {
    Vector2 uv0 = uvRect.min, uv1 = uvRect.max;
    if (ctx.flipX)
        std::swap(uv0.x, uv1.x);
    if (ctx.flipY)
        std::swap(uv0.y, uv1.y);
    AddQuad(ctx.quads, ctx.rect.min, ctx.rect.max, uv0, uv1, ctx.color, texture);
}

} // namespace bf
