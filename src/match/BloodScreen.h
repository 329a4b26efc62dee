#pragma once
// On the full-screen red image of the hit flash. While the image is active its colour
// pulses from white to a dark grey and back (80/255) every 0.7 s; the opacity belongs to
// the controller's flash (GameManager::PlayBloodScreen). The image takes no touches.
#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"

namespace bf {

class Image;

class BloodScreen : public Component {
public:
    Ref<Image> image; // its own image, taken on the first frame
    float time1 = 0;  // clock of the colour pulse

    void Start() override;
    void Update() override;

    static void Expose(FieldRegistry::Builder<BloodScreen>& f);
};

} // namespace bf
