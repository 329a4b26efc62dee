#pragma once
#include <vector>

#include "content/MapData.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bf {

class Light;

// A map's sun without a light of its own: a map scene is loaded into a gameplay scene
// that brings the light (the scene's main light, later the local character's
// "Directional Light (2)"). Every directional light that appears is given the map's sun
// direction, colour and strength, kept each frame in case its object turns (a
// character's light rides on the character).
class MapSun final : public Component {
public:
    MapLighting lighting;

    void LateUpdate() override;

private:
    void Collect();

    std::vector<Ref<Light>> lights_;
    float nextSearch_ = 0;
};

} // namespace bf
