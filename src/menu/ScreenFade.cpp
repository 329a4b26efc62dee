/*
 * Runs a black-to-clear fade as a coroutine, one opacity step per frame.
 */
#include "menu/ScreenFade.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace bf {

Coroutine FadeFromBlack(Ref<Image> image, float time) {
    if (!image)
        co_return;
    image->SetEnabled(true);
    image->color = Color(0, 0, 0, 1);
    float elapsed = 0;
    for (;;) {
        // The image can go away while the coroutine is suspended, so it is tested again after
        // every resume before use.
        co_await NextFrame{};
        if (!image)
            co_return;
        if (image->color.a <= 0) {
            image->SetEnabled(false);
            co_return;
        }
        elapsed += Time::deltaTime();
        image->color.a = std::clamp(1.0f - elapsed / time, 0.0f, 1.0f);
    }
}

} // namespace bf
