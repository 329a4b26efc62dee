#pragma once
// Mixes every playing AudioSource of one engine and feeds the sound device.
//
// All mixing happens on the main thread at the end of each frame: the system tops the
// device's queue up to a little ahead of what it is playing (SDL_QueueAudio), so SDL's
// audio thread only ever reads queued samples and never reaches game code. Without a
// device (a headless engine, or none available) the same mix runs for as many samples
// as real time has passed and is thrown away, so sources behave the same, unheard.
#include <span>
#include <string>
#include <vector>

#include "platform/core/Subsystem.h"

namespace bf {

class AudioListener;
class AudioSource;
class Engine;

class AudioSystem : public Subsystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Mixes out.size() mono samples at 48 kHz from every playing source, at the master
    // volume and each source's distance to the listener, and moves every source on by
    // that much. Silence, with nothing moving, while AudioListener::pause() is set.
    void Mix(std::span<float> out);
    bool hasDevice() const { return device_ != 0; }

    void OnFrameEnd() override;
    void OnShutdown() override;

    // Sources and listeners register themselves while enabled.
    void AddSource(AudioSource& source);
    void RemoveSource(AudioSource& source);
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    // Once per engine: a source was enabled in an engine that has no AudioSystem.
    static void WarnMissing(Engine& engine, const std::string& objectName);

private:
    void OpenDevice();
    void CloseDevice();

    Engine& engine_;
    uint32_t device_ = 0;                 // SDL_AudioDeviceID; 0 without a device
    double pendingSamples_ = 0;           // headless: real time not yet mixed, in samples
    std::vector<float> scratch_;
    std::vector<AudioSource*> sources_;   // enabled ones, in the order they were enabled
    std::vector<AudioListener*> listeners_; // the last one enabled is the one that hears
};

} // namespace bf
