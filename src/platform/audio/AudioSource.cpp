/*
 * Turns a source's clips into samples added to a shared buffer. Play and PlayOneShot only set up
 * voices; Mix works out one gain for the source and hands the voices to MixVoice, which resamples
 * the clip, glides the gain and reports whether the voice lives on. Play positions advance only
 * there, so a voice that is not mixed never reaches its end.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace bf {

namespace {
// A source firing faster than its shots end (or one in an engine without an
// AudioSystem) drops its oldest one-shot rather than growing without bound.
constexpr size_t kMaxOneShots = 32;
// Gain changes glide over this many samples, so volume slides, mutes and moving
// sources do not crackle.
constexpr size_t kGainRamp = 256;
} // namespace

void AudioSource::OnEnable() {
    if (auto* system = engine().Get<AudioSystem>())
        system->AddSource(*this);
    else
        AudioSystem::WarnMissing(engine(), gameObject().name());
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (auto* system = engine().Get<AudioSystem>())
        system->RemoveSource(*this);
}

void AudioSource::WarnNoClip(const char* message) {
    if (!warnedNoClip_)
        spdlog::warn("AudioSource on '{}': {}", gameObject().name(), message);
    warnedNoClip_ = true;
}

void AudioSource::Play() {
    if (!clip) {
        WarnNoClip("Play() without a clip does nothing; set `clip` first");
        return;
    }
    // The gain of -1 marks a voice not yet mixed, so its first block starts at the target gain
    // instead of fading in.
    main_ = {clip, 0.0, 1.0f, -1.0f};
    playing_ = true;
    paused_ = false;
}

void AudioSource::Stop() {
    main_ = {};
    playing_ = paused_ = false;
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (playing_)
        paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        WarnNoClip("PlayOneShot(null) does nothing; pass a clip");
        return;
    }
    if (oneShots_.size() >= kMaxOneShots)
        oneShots_.erase(oneShots_.begin());
    // Written as a comparison so that a NaN scale, like a negative one, becomes 0.
    oneShots_.push_back({std::move(oneShot), 0.0, volumeScale > 0 ? volumeScale : 0.0f, -1.0f});
}

float AudioSource::time() const {
    return playing_ ? static_cast<float>(main_.position / AudioClip::kSampleRate) : 0.0f;
}

float AudioSource::Attenuation(const Vector3* listener) const {
    float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    if (!listener || blend == 0)
        return 1;
    // These floors keep the division below away from zero and clamp's lower bound no greater than
    // its upper one.
    float nearest = std::max(minDistance, 0.001f);
    float farthest = std::max(maxDistance, nearest);
    float distance = std::clamp(Vec3::Distance(transform().position(), *listener), nearest, farthest);
    // With minDistance 1, a listener 4 units away gives 1 / 4 = 0.25 at blend 1 and 0.625 at blend
    // 0.5.
    return Mathf::Lerp(1.0f, nearest / distance, blend);
}

bool AudioSource::MixVoice(Voice& voice, std::span<float> out, float gain, bool looping) const {
    std::span<const float> data = voice.clip->samples();
    const double length = static_cast<double>(data.size());
    const double rate = pitch > 0 ? std::min(pitch, 4.0f) : 0.0f;
    if (data.empty())
        return false;
    if (rate == 0) {
        voice.gain = gain;
        return true; // held in place, and silent rather than a constant offset
    }
    const float from = voice.gain < 0 ? gain : voice.gain;
    voice.gain = gain;
    double position = voice.position;
    if (from == 0 && gain == 0) {
        // Unheard: only the position moves.
        position += rate * static_cast<double>(out.size());
    } else {
        const size_t ramp = std::min(out.size(), kGainRamp);
        for (size_t i = 0; i < out.size(); ++i) {
            if (position >= length) {
                if (!looping)
                    break;
                // Keeps the overshoot rather than restarting at 0, so loops stay in time: 10.5 in
                // a clip of 10 samples becomes 0.5.
                position = std::fmod(position, length);
            }
            size_t at = static_cast<size_t>(position);
            float frac = static_cast<float>(position - static_cast<double>(at));
            // Position 2.25 lies a quarter of the way from data[2] to data[3]. The last sample
            // blends into the first when looping, otherwise into silence.
            float next = at + 1 < data.size() ? data[at + 1] : looping ? data[0] : 0.0f;
            float sample = data[at] + (next - data[at]) * frac;
            // Going from gain 0 to 1 over a ramp of 256, sample 128 gets 0.5; a shorter block
            // squeezes the whole glide into its length.
            float g = i < ramp ? from + (gain - from) * static_cast<float>(i) / static_cast<float>(ramp) : gain;
            out[i] += sample * g;
            position += rate;
        }
    }
    // Reached after either branch, so an unheard voice ends or wraps just as a heard one does.
    if (position >= length) {
        if (!looping)
            return false;
        position = std::fmod(position, length);
    }
    voice.position = position;
    return true;
}

void AudioSource::Mix(std::span<float> out, float masterVolume, const Vector3* listener) {
    float base = mute ? 0.0f : std::min(volume, 1.0f) * masterVolume * Attenuation(listener);
    if (!(base > 0))
        base = 0; // also for a NaN in any setting: silence, never a poisoned mix
    // A paused main voice is not mixed at all, which holds its position; an ended one is reset,
    // letting go of its clip.
    if (playing_ && !paused_ && !MixVoice(main_, out, base, loop)) {
        main_ = {};
        playing_ = false;
    }
    std::erase_if(oneShots_, [&](Voice& v) { return !MixVoice(v, out, base * v.volumeScale, false); });
}

} // namespace bf
