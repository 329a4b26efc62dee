#include "content/MapSun.h"

#include <algorithm>

#include "content/MapBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"

namespace bf {

namespace {
// Lights arrive with characters; looking for them twice a second is soon enough and
// keeps the search (over every component) off most frames.
constexpr float kSearchInterval = 0.5f;
} // namespace

void MapSun::Collect() {
    std::erase_if(lights_, [](const Ref<Light>& l) { return !l; });
    for (Light* light : engine().FindObjectsOfType<Light>())
        if (light->type == LightType::Directional &&
            std::none_of(lights_.begin(), lights_.end(), [&](const Ref<Light>& l) { return l.Get() == light; }))
            lights_.emplace_back(light);
}

void MapSun::LateUpdate() {
    if (Time::unscaledTime() >= nextSearch_) {
        nextSearch_ = Time::unscaledTime() + kSearchInterval;
        Collect();
    }
    const Quaternion sun = SunRotation(lighting);
    for (const Ref<Light>& l : lights_)
        if (Light* light = l.Get()) {
            light->transform().SetRotation(sun);
            light->color = lighting.sunColor;
            light->intensity = lighting.sunIntensity;
        }
}

} // namespace bf
