#pragma once
// The fade-in of a scene, shared by the menu and the gameplay scenes: a full-screen
// image from opaque black to clear.
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"

namespace bf {

class Image;

// Enables `image` at full black, then from the next frame on lowers its opacity to
// 1 - elapsed / time; the frame after it reaches 0 the image is switched off. Ends
// quietly when the image goes away.
Coroutine FadeFromBlack(Ref<Image> image, float time);

} // namespace bf
