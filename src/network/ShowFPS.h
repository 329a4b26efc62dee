#pragma once
// A diagnostic label: "FPS: " and the frame rate from the smoothed frame time, rounded up.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bf {

class Text;

class ShowFPS : public Component {
public:
    Ref<Text> fpsText;
    // Smoothed by a tenth of each frame's difference. Kept in double: in float the
    // smoothing settles an ulp short of a steady frame time, and 1/120 s would read 121.
    double deltaTime = 0;

    void Update() override;
};

} // namespace bf
