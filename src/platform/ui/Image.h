#pragma once
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace bf {

// A coloured rectangle, or a sprite tinted by `color`. Sliced drawing keeps the sprite's
// border at its pixel size (divided by pixelsPerUnitMultiplier) and stretches the middle,
// so a RoundedRect keeps its corners; a sprite without a border simply stretches. Filled
// draws the first `fillAmount` of the rect, for bars.
class Image final : public Graphic {
public:
    enum class Type : uint8_t { Simple, Sliced, Filled };
    enum class FillMethod : uint8_t { Horizontal, Vertical };

    Sprite sprite;
    Type type = Type::Sliced;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;        // 0 fills from the left (bottom), 1 from the right (top)
    float fillAmount = 1.0f;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1.0f;

    // Sizes the rect to the sprite's pixels.
    void SetNativeSize();
    void Populate(const Context& context) override;
};

} // namespace bf
