/*
 * Shows a smoothed frame rate on a label.
 */
#include "network/ShowFPS.h"

#include <cmath>
#include <string>

#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace bf {

void ShowFPS::Update() {
    // Starts from 0, so a steady 0.02 s first reads about 500.
    deltaTime += (Time::deltaTime() - deltaTime) * 0.1;
    if (fpsText && deltaTime > 0)
        fpsText->text = "FPS: " + std::to_string(static_cast<long long>(std::ceil(1 / deltaTime)));
}

} // namespace bf
