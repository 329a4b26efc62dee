#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace bf {

// A sound: mono float samples in -1..1 at 48 kHz, immutable once made. Shared between
// every source that plays it, and between engines.
class AudioClip {
public:
    static constexpr int kSampleRate = 48000;

    // Samples that are not finite become 0 and values beyond -1..1 are clamped, with a
    // warning, so one bad clip cannot poison the mix.
    static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples);

    const std::string& name() const { return name_; }
    std::span<const float> samples() const { return samples_; }
    int sampleCount() const { return static_cast<int>(samples_.size()); }
    float length() const { return static_cast<float>(samples_.size()) / kSampleRate; } // seconds

private:
    AudioClip(std::string name, std::vector<float> samples)
        : name_(std::move(name)), samples_(std::move(samples)) {}

    std::string name_;
    std::vector<float> samples_;
};

} // namespace bf
