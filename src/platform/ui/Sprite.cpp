/*
 * Makes a sprite covering a whole image, leaving the default full texture coordinates.
 */
#include "platform/ui/Sprite.h"

#include "platform/ui/UIDrawList.h"

namespace bf {

Sprite Sprite::FromImage(const UIImage& image) {
    return Sprite{.texture = image.id,
                  .size = {static_cast<float>(image.width), static_cast<float>(image.height)}};
}

} // namespace bf
