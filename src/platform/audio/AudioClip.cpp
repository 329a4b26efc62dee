/*
 * Repairs the samples of a new sound and then freezes them in a shared, read-only clip.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

namespace bf {

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> samples) {
    size_t bad = 0, clipped = 0;
    for (float& s : samples) {
        // Tested before the range, because NaN fails both comparisons below and would slip
        // through. Infinity becomes 0 here, not 1.
        if (!std::isfinite(s)) {
            s = 0;
            ++bad;
        } else if (s < -1 || s > 1) {
            s = std::clamp(s, -1.0f, 1.0f);
            ++clipped;
        }
    }
    if (bad || clipped)
        spdlog::warn("AudioClip '{}': {} samples were not finite (set to 0) and {} lay outside -1..1 "
                     "(clamped)", name, bad, clipped);
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), std::move(samples)));
}

} // namespace bf
