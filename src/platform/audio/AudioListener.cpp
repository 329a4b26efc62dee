/*
 * Keeps master volume and pause in one per-engine slot, so the static calls act on whichever
 * engine is current, while the enable hooks register with the AudioSystem of the component's own
 * engine, if it has one.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace bf {

namespace {
struct ListenerSettings {
    float volume = 1;
    bool pause = false;
};
int settingsKey; // Engine::Static key

ListenerSettings& Settings() { return Engine::Current().Static<ListenerSettings>(&settingsKey); }
} // namespace

float AudioListener::volume() { return Settings().volume; }

void AudioListener::SetVolume(float volume) {
    // clamp would let a NaN through, as every comparison with it is false, so NaN becomes silence
    // first.
    Settings().volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

bool AudioListener::pause() { return Settings().pause; }
void AudioListener::SetPause(bool paused) { Settings().pause = paused; }

void AudioListener::OnEnable() {
    if (auto* system = engine().Get<AudioSystem>())
        system->AddListener(*this);
}

void AudioListener::OnDisable() {
    if (auto* system = engine().Get<AudioSystem>())
        system->RemoveListener(*this);
}

} // namespace bf
