#pragma once
// The logo scene's fade: the background goes from white to black in a quarter second,
// then background and logo rise together over 1.5 s; after 6 s "MainMenu" loads.
#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"

namespace bf {

class Image;

class BackgroundLogo : public Component {
public:
    Ref<Image> background, logo;
    float time = 0; // seconds since the scene started
    static void Expose(FieldRegistry::Builder<BackgroundLogo>& fields) {
        fields.Field("time", &BackgroundLogo::time);
    }

    // Loads happen at the end of the frame, so the one that passes 6 s is the last.
    void Update() override;
};

} // namespace bf
