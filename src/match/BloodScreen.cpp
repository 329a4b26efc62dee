/*
 * Drives the colour channels of the hit flash from one clock, time1, and leaves alpha to its other
 * writer.
 */
#include "match/BloodScreen.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace bf {

namespace {
constexpr float kDark = 80.0f / 255.0f;
}

void BloodScreen::Start() { image = GetComponent<Image>(); }

void BloodScreen::Update() {
    if (!image || !image->isActiveAndEnabled())
        return;
    time1 += Time::deltaTime();
    float channel;
    if (time1 <= 0.3f) {
        // Linear from 1 to kDark: at 0.15 s the channel is about 0.66.
        channel = 1.0f - (1.0f - kDark) * time1 / 0.3f;
    } else if (time1 <= 0.7f) {
        // The rise also takes 0.3 s, so min holds white from 0.6 s on.
        channel = kDark + (1.0f - kDark) * std::min(1.0f, (time1 - 0.3f) / 0.3f);
    } else {
        time1 = 0;
        return;
    }
    image->color.r = image->color.g = image->color.b = channel;
}

void BloodScreen::Expose(FieldRegistry::Builder<BloodScreen>& f) {
    f.Field("time1", &BloodScreen::time1).Field("opacity", [](const BloodScreen& b) {
        return b.image ? b.image->color.a : 0.0f;
    });
}

} // namespace bf
