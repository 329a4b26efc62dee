#pragma once
#include "platform/core/Component.h"

namespace bf {

// The ears of the scene, usually on the camera: 3D sources fade with their distance
// to it. The master volume and pause belong to the engine, not to one listener, and
// survive scene changes.
class AudioListener : public Component {
public:
    // Master volume of the current engine, 0..1 (1 until set); values outside are clamped.
    static float volume();
    static void SetVolume(float volume);
    // While paused every source holds its place and the mix is silent.
    static bool pause();
    static void SetPause(bool paused);

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace bf
