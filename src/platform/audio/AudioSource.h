#pragma once
// Plays clips from an object: one main voice (clip, Play, Stop, Pause, loop) and any
// number of overlapping one-shots. The engine's AudioSystem mixes it and moves its play
// positions on with real time once a frame, with or without a sound device, so
// `isPlaying()` turns false when a non-looping clip has played to its end.
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bf {

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip; // what Play() starts
    float volume = 1;        // 0..1
    float pitch = 1;         // playback rate, 0..4; 0 holds the voice silent
    bool loop = false;
    bool mute = false;       // silent, but the play position still moves on
    bool playOnAwake = true; // plays `clip` each time the source is enabled
    // 0 plays at full volume wherever it is; 1 fades with the distance to the listener:
    // full within minDistance, then minDistance / distance, no quieter than at maxDistance.
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;

    // Starts `clip` from its beginning (restarting it if it plays).
    void Play();
    // Stops the main voice and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` over whatever plays already, once, at volume × volumeScale. It is not
    // the main voice: isPlaying() does not see it and Pause() leaves it alone.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);

    bool isPlaying() const { return playing_ && !paused_; }
    float time() const; // seconds into the main voice's clip
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    // Adds this source's voices into `out` (mono, 48 kHz) scaled by `masterVolume` and
    // the distance to `listener` (null: none), and moves them on by out.size() samples.
    // Voices that reach their end stop. The AudioSystem calls it.
    void Mix(std::span<float> out, float masterVolume, const Vector3* listener);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0;   // in samples
        float volumeScale = 1;
        float gain = -1;       // applied at the end of the last mix; -1 before the first
    };

    void WarnNoClip(const char* message); // once per source
    float Attenuation(const Vector3* listener) const;
    // False once a non-looping voice has passed its end.
    bool MixVoice(Voice& voice, std::span<float> out, float gain, bool looping) const;

    Voice main_;
    bool playing_ = false;
    bool paused_ = false;
    std::vector<Voice> oneShots_;
    bool warnedNoClip_ = false;
};

} // namespace bf
