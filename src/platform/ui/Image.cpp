/*
 * Turns a sprite and a rect into quads. Populate resolves the sprite, fits the rect to its aspect
 * if asked and mirrors the uvs for flips, then emits one cropped quad for a filled image, one
 * stretched quad for a plain one, or up to nine for a sprite with borders.
 */
#include "platform/ui/Image.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace bf {

void Image::SetNativeSize() {
    UISystem* ui = engine().Get<UISystem>();
    RectTransform* rt = rectTransform();
    if (!ui || !rt)
        return;
    const Sprite s = ui->Resolve(sprite);
    // A sprite that resolves to no size leaves the rect as it was.
    if (s.size.x > 0 && s.size.y > 0)
        rt->sizeDelta = s.size;
}

void Image::Populate(const Context& ctx) {
    const Sprite s = ctx.ui.Resolve(sprite);
    Rect r = ctx.rect;
    if (preserveAspect && s.size.x > 0 && s.size.y > 0) {
        const float aspect = s.size.x / s.size.y;
        Vector2 size = r.size();
        // The longer side gives way and the result is centred: a square sprite in a 200 × 100 rect
        // is drawn 100 × 100.
        if (size.x / size.y > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
        r = Rect::FromPositionSize(r.center() - size * 0.5f, size);
    }
    Vector2 uv0 = s.uvMin, uv1 = s.uvMax;
    // Mirroring swaps uvs and leaves the corners alone, because AddQuad drops a quad whose max is
    // not beyond its min.
    if (ctx.flipX)
        std::swap(uv0.x, uv1.x);
    if (ctx.flipY)
        std::swap(uv0.y, uv1.y);

    if (type == Type::Filled) {
        const float amount = Mathf::Clamp01(fillAmount);
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        // Rect and uvs are cut by the same fraction, so the sprite is cropped, not squeezed: an
        // amount of 0.25 on a 200 wide rect draws 50 units showing a quarter of the sprite.
        if (fillOrigin == 0) {
            r.max[axis] = r.min[axis] + r.size()[axis] * amount;
            uv1[axis] = Mathf::LerpUnclamped(uv0[axis], uv1[axis], amount);
        } else {
            r.min[axis] = r.max[axis] - r.size()[axis] * amount;
            uv0[axis] = Mathf::LerpUnclamped(uv1[axis], uv0[axis], amount);
        }
        AddQuad(ctx.quads, r.min, r.max, uv0, uv1, ctx.color, s.texture);
        return;
    }
    const Vector4 border = s.border;
    // The size test also guards the division by s.size in the slicing below.
    if (type == Type::Simple || border == Vector4(0) || s.size.x <= 0 || s.size.y <= 0) {
        AddQuad(ctx.quads, r.min, r.max, uv0, uv1, ctx.color, s.texture);
        return;
    }

    // Nine slices: three columns and three rows of positions with their uvs.
    float pos[2][4], uv[2][4];
    for (int axis = 0; axis < 2; ++axis) {
        const bool flip = axis == 0 ? ctx.flipX : ctx.flipY;
        float lo = border[axis], hi = border[axis + 2]; // left/bottom, right/top in sprite pixels
        const float uvPerPixel = (s.uvMax[axis] - s.uvMin[axis]) / s.size[axis];
        const float uvLo = lo * uvPerPixel, uvHi = hi * uvPerPixel;
        // Only the drawn widths swap; uvLo and uvHi stay tied to the sprite's own sides. With
        // borders 10 left and 20 right, a flipped image starts with a 20 wide column that samples
        // the right border.
        if (flip)
            std::swap(lo, hi);
        const float unit = ctx.scale[axis] / (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f);
        float a = lo * unit, b = hi * unit;
        const float extent = r.size()[axis];
        // Borders of 20 and 40 in an extent of 30 give k = 0.5, so they become 10 and 20 and leave
        // no middle.
        if (a + b > extent) { // too small for the borders: shrink both alike
            const float k = extent / (a + b);
            a *= k;
            b *= k;
        }
        pos[axis][0] = r.min[axis];
        pos[axis][1] = r.min[axis] + a;
        pos[axis][2] = r.max[axis] - b;
        pos[axis][3] = r.max[axis];
        const float u0 = s.uvMin[axis], u1 = s.uvMax[axis];
        if (!flip) {
            uv[axis][0] = u0, uv[axis][1] = u0 + uvLo, uv[axis][2] = u1 - uvHi, uv[axis][3] = u1;
        } else {
            uv[axis][0] = u1, uv[axis][1] = u1 - uvHi, uv[axis][2] = u0 + uvLo, uv[axis][3] = u0;
        }
    }
    // Columns or rows without extent are dropped by AddQuad.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            AddQuad(ctx.quads, {pos[0][x], pos[1][y]}, {pos[0][x + 1], pos[1][y + 1]},
                    {uv[0][x], uv[1][y]}, {uv[0][x + 1], uv[1][y + 1]}, ctx.color, s.texture);
}

} // namespace bf
