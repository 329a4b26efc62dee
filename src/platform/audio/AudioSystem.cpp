#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace bf {

namespace {
constexpr int kRate = AudioClip::kSampleRate;
// How far ahead of the device the mix runs: enough to ride out a slow frame, little
// enough that a shot is heard with its muzzle flash.
constexpr double kMinAhead = 0.05; // seconds
constexpr double kMaxAhead = 0.25;

int missingWarningKey; // Engine::Static key

// Linear up to 0.8, then bending smoothly toward 1, so that many shots at once
// compress instead of cracking.
float SoftClip(float v) {
    float a = std::abs(v);
    if (a <= 0.8f)
        return v;
    return std::copysign(0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f), v);
}
} // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
    AudioClips::Builtin(); // synthesise now rather than in the middle of a match
    if (!engine.options().headless)
        OpenDevice();
}

AudioSystem::~AudioSystem() { CloseDevice(); }

void AudioSystem::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::warn("sound: SDL audio did not start ({}); the game runs silent", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = nullptr; // queued: SDL's thread reads what OnFrameEnd queues
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        spdlog::warn("sound: no audio device could be opened ({}); the game runs silent", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
    spdlog::info("sound: playing through SDL's '{}' driver at {} Hz", SDL_GetCurrentAudioDriver(), kRate);
}

void AudioSystem::CloseDevice() {
    if (device_ == 0)
        return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

void AudioSystem::OnShutdown() { CloseDevice(); }

void AudioSystem::Mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    EngineScope scope(engine_); // the listener settings are this engine's
    if (AudioListener::pause())
        return;
    float master = AudioListener::volume();
    Vector3 ears{};
    const Vector3* listener = nullptr;
    if (!listeners_.empty()) {
        ears = listeners_.back()->transform().position();
        listener = &ears;
    }
    // Mixing calls no game code, so no source can come or go during the loop.
    for (AudioSource* source : sources_)
        source->Mix(out, master, listener);
    for (float& v : out)
        v = SoftClip(v);
}

void AudioSystem::OnFrameEnd() {
    const TimeState& t = engine_.time();
    size_t frames = 0;
    if (device_) {
        double ahead = std::clamp(2.5 * t.unscaledDeltaTime, kMinAhead, kMaxAhead) * kRate;
        double queued = SDL_GetQueuedAudioSize(device_) / sizeof(float);
        frames = queued < ahead ? static_cast<size_t>(ahead - queued) : 0;
    } else {
        pendingSamples_ += static_cast<double>(t.unscaledDeltaTime) * kRate;
        frames = static_cast<size_t>(pendingSamples_);
        pendingSamples_ -= static_cast<double>(frames);
    }
    if (frames == 0)
        return;
    scratch_.resize(frames);
    Mix(scratch_);
    if (device_ && SDL_QueueAudio(device_, scratch_.data(), static_cast<Uint32>(frames * sizeof(float))) != 0) {
        spdlog::warn("sound: the device stopped taking samples ({}); the game continues silent", SDL_GetError());
        CloseDevice();
    }
}

void AudioSystem::AddSource(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
        sources_.push_back(&source);
}

void AudioSystem::RemoveSource(AudioSource& source) { std::erase(sources_, &source); }

void AudioSystem::AddListener(AudioListener& listener) {
    RemoveListener(listener);
    listeners_.push_back(&listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) { std::erase(listeners_, &listener); }

void AudioSystem::WarnMissing(Engine& engine, const std::string& objectName) {
    bool& warned = engine.Static<bool>(&missingWarningKey);
    if (warned)
        return;
    warned = true;
    spdlog::warn("AudioSource on '{}' will neither sound nor end: this engine has no AudioSystem; add "
                 "one with engine.AddSubsystem<AudioSystem>(engine)",
                 objectName);
}

} // namespace bf
