#pragma once
#include <cstdint>
#include <string_view>

namespace bf {

// One layer of an animator as the renderer poses it: the state playing, the state
// fading in and how far the fade has gone. The names point into the animator's
// controller and stay valid while the animator keeps that controller.
struct AnimatorLayerPose {
    std::string_view state;     // empty when the layer has no state
    uint32_t stateHash = 0;
    float phase = 0;            // 0..1 through the current cycle; a finished one-shot holds 1
    std::string_view nextState; // empty unless cross-fading
    uint32_t nextStateHash = 0;
    float nextPhase = 0;
    float blend = 0;            // weight of nextState in the mix, 0..1
    float weight = 0;           // the layer's weight over the layers below it
};

} // namespace bf
