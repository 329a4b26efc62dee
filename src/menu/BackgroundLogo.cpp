/*
 * Fades two images from one running clock, then loads the menu scene.
 */
#include "menu/BackgroundLogo.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace bf {

void BackgroundLogo::Update() {
    time += Time::deltaTime();
    float grey = 0, alpha = 0;
    if (time <= 0.25f) {
        grey = 1 - 4 * time;
    } else {
        // At 1 s, (1 - 0.25) / 1.5 gives 0.5: a mid-grey background and a half-opaque logo.
        grey = alpha = std::clamp((time - 0.25f) / 1.5f, 0.0f, 1.0f);
    }
    if (background)
        background->color = Color(grey, grey, grey, 1);
    if (logo)
        logo->color = Color(1, 1, 1, alpha);
    if (time > 6)
        engine().LoadScene("MainMenu");
}

} // namespace bf
