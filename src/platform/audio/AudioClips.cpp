/*
 * Computes the built-in sound effects from formulas when the library is constructed. Each
 * generator starts from a silent buffer, sums oscillators, filtered noise and envelopes into it,
 * and hands it to Finish, which fades the ends, sets the peak level and makes the immutable clip.
 * Filters and oscillators carry state from one sample to the next, so they have to be run once per
 * sample, in time order. The first call of Builtin makes the whole set, and Get then finds clips
 * by name.
 */
#include "platform/audio/AudioClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <spdlog/spdlog.h>

namespace bf {

namespace {
constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2 * kPi;

// --- Building blocks ------------------------------------------------------------------

// Deterministic white noise in -1..1: every run makes the same clips, and synthesis
// never touches an engine's random source.
struct Noise {
    // The seed must not be 0: the shifts and xors below turn 0 into 0 again, and the output would
    // stay at -1 for good.
    uint32_t state;
    float operator()() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by about 2^31 maps the 32-bit state to 0..2, and subtracting 1 centres it on
        // zero.
        return static_cast<float>(state) / 2147483647.5f - 1.0f;
    }
};

// One-pole low-pass; the high-pass is what it removes.
struct LowPass {
    float a, y = 0;
    explicit LowPass(float hz) : a(Coefficient(hz)) {}
    // The share of the gap between input and output that closes with each sample. At 3000 Hz that
    // is 1 - exp(-0.393), about 0.32; a lower cutoff gives a smaller share and a duller sound.
    static float Coefficient(float hz) { return 1 - std::exp(-kTau * hz / kRate); }
    // Leaves y alone, so a cutoff that moves on every sample causes no jump in the output.
    void SetCutoff(float hz) { a = Coefficient(hz); }
    float operator()(float x) { return y += a * (x - y); }
};

// Two-pole resonator ringing at `hz` with bandwidth `bandwidth` Hz: the metal of a
// click, the formant of a voice.
struct Resonator {
    float b1, b2, gain, y1 = 0, y2 = 0;
    Resonator(float hz, float bandwidth) {
        // Stays below 1 for any positive bandwidth, so the ringing dies away; a wider band makes
        // it smaller and the ring shorter.
        float r = std::exp(-kPi * bandwidth / kRate);
        b1 = 2 * r * std::cos(kTau * hz / kRate);
        b2 = -r * r;
        // A narrow band rings longer and builds up more, so its input is scaled down to offset
        // part of that.
        gain = 1 - r;
    }
    float operator()(float x) {
        float y = gain * x + b1 * y1 + b2 * y2;
        // The older output has to be saved before y1 is overwritten.
        y2 = y1;
        y1 = y;
        return y;
    }
};

// An oscillator whose frequency may change every sample (sweeps, vibrato).
struct Phase {
    float cycles = 0;
    float Advance(float hz) {
        // Adds up the frequency sample by sample instead of computing sin(kTau * hz * t), which
        // would jump in phase whenever hz changed.
        cycles += hz / kRate;
        // Keeps the phase within one cycle, so float precision does not wear away as the sound
        // goes on.
        cycles -= std::floor(cycles);
        return cycles;
    }
    float Sine(float hz) { return std::sin(kTau * Advance(hz)); }
};

// Linear rise over `attack` seconds, then an exponential fall with time constant `decay`.
float Envelope(float t, float attack, float decay) {
    // Zero before the start lets a caller delay a part of a sound by passing t minus the delay, as
    // Coin and Footsteps do.
    if (t < 0)
        return 0;
    // With attack 0.001 and decay 0.012 the level is 0.5 at 0.0005 s, 1 at 0.001 s and about 0.37
    // at 0.013 s.
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

// Frequency sliding exponentially from `from` to `to` with time constant `tau`.
float Sweep(float t, float from, float to, float tau) { return to + (from - to) * std::exp(-t / tau); }

std::vector<float> Silence(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate)); }

float TimeOf(size_t i) { return static_cast<float>(i) / kRate; }

// Short fades at both ends so that neither clicks, then the loudest sample scaled to
// `peak`.
std::shared_ptr<const AudioClip> Finish(std::string name, std::vector<float> s, float peak) {
    // 96 samples at the start and 576 at the end, or the whole clip if it is shorter, so the loops
    // stay inside the buffer.
    size_t in = std::min(s.size(), static_cast<size_t>(0.002f * kRate));
    size_t out = std::min(s.size(), static_cast<size_t>(0.012f * kRate));
    for (size_t i = 0; i < in; ++i)
        s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    // Measured after the fades, so the finished clip really reaches `peak`. Because of this
    // scaling, the amplitudes in a generator matter only relative to each other, except where tanh
    // is applied first.
    float loudest = 0;
    for (float v : s)
        loudest = std::max(loudest, std::abs(v));
    // An all-zero or empty buffer is left alone; scaling it would divide by zero.
    if (loudest > 0)
        for (float& v : s)
            v *= peak / loudest;
    return AudioClip::Create(std::move(name), std::move(s));
}

// Adds a metallic tick at `at` seconds: a noise burst through a resonator.
void AddTick(std::vector<float>& s, float at, float hz, float decay, float amplitude, uint32_t seed) {
    Noise noise{seed};
    Resonator ring(hz, hz / 6);
    LowPass body(hz * 0.4f);
    size_t start = static_cast<size_t>(at * kRate);
    // After eight time constants the envelope is down to about 0.0003, so stopping there leaves no
    // audible step. A tick that starts beyond the buffer adds nothing, since `end` is then no
    // greater than `start`.
    size_t end = std::min(s.size(), start + static_cast<size_t>(decay * 8 * kRate));
    for (size_t i = start; i < end; ++i) {
        float t = TimeOf(i - start);
        // The burst that strikes the resonator dies faster than the tick itself, so what remains
        // is mostly ringing.
        float burst = noise() * Envelope(t, 0.0005f, decay * 0.3f);
        // Added to the buffer, not assigned, so that neighbouring ticks can overlap, like those at
        // 0.45 s and 0.47 s in "reload".
        s[i] += amplitude * (ring(burst) * 6 + body(burst) * 0.6f) * Envelope(t, 0.0005f, decay);
    }
}

// --- The sounds -----------------------------------------------------------------------

std::shared_ptr<const AudioClip> Click() {
    auto s = Silence(0.06f);
    Noise noise{11};
    LowPass dull(3000);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = TimeOf(i);
        float n = noise();
        // A short 1700 Hz beep plus a hiss. Subtracting the low-passed noise from the same noise
        // value leaves only its high part.
        s[i] = std::sin(kTau * 1700 * t) * Envelope(t, 0.001f, 0.012f) +
               0.3f * (n - dull(n)) * Envelope(t, 0.0005f, 0.004f);
    }
    return Finish("click", std::move(s), 0.5f);
}

std::shared_ptr<const AudioClip> ClickWrong() {
    auto s = Silence(0.24f);
    const float notes[] = {330, 247};
    for (size_t i = 0; i < s.size(); ++i) {
        float t = TimeOf(i);
        int note = t < 0.1f ? 0 : 1;
        // Restarts the envelope for the second note: at t = 0.15 the note is 1 and its local time
        // 0.05.
        float local = t - 0.1f * static_cast<float>(note);
        float f = notes[note];
        // A soft square: the first odd harmonics only.
        float tone = std::sin(kTau * f * t) + std::sin(3 * kTau * f * t) / 3 + std::sin(5 * kTau * f * t) / 5;
        s[i] = tone * Envelope(local, 0.005f, 0.05f);
    }
    return Finish("click_wrong", std::move(s), 0.45f);
}

struct ShotShape {
    const char* name;
    float seconds;
    float decay;      // of the noise body
    float thumpHz;    // start of the low thump's downward sweep
    float brightness; // starting cutoff of the body, Hz
    float thump;      // weight of the thump against the noise
    float echo;       // level of two late reflections (0: none)
    uint32_t seed;
};

std::shared_ptr<const AudioClip> Gunshot(const ShotShape& shape) {
    auto s = Silence(shape.seconds);
    Noise noise{shape.seed};
    LowPass body(shape.brightness);
    LowPass crackFilter(9000);
    Phase thump;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = TimeOf(i);
        float n = noise();
        // The blast starts bright and darkens towards 500 Hz. From 6000 Hz the cutoff is down to
        // about 2520 Hz after 0.03 s.
        body.SetCutoff(500 + (shape.brightness - 500) * std::exp(-t / 0.03f));
        float crack = crackFilter(n) * Envelope(t, 0.0002f, 0.006f);
        float low = thump.Sine(Sweep(t, shape.thumpHz, shape.thumpHz * 0.4f, 0.04f)) *
                    Envelope(t, 0.001f, shape.decay * 0.8f);
        s[i] = 0.7f * body(n) * Envelope(t, 0.0008f, shape.decay) + 0.35f * crack + shape.thump * low;
    }
    if (shape.echo > 0) {
        const float delays[] = {0.11f, 0.23f};
        const float levels[] = {shape.echo, shape.echo * 0.4f};
        // The reflections read from a copy, because reading s while adding to it would echo the
        // echoes.
        std::vector<float> dry = s;
        LowPass darker(1800);
        for (int e = 0; e < 2; ++e) {
            size_t d = static_cast<size_t>(delays[e] * kRate);
            for (size_t i = d; i < s.size(); ++i)
                s[i] += levels[e] * darker(dry[i - d]);
        }
    }
    // A little saturation rounds the peak of the blast.
    for (float& v : s)
        v = std::tanh(1.4f * v);
    return Finish(shape.name, std::move(s), 0.9f);
}

struct Tick {
    float at, hz, decay, amplitude;
};

std::shared_ptr<const AudioClip> Reload(const char* name, float seconds, std::initializer_list<Tick> ticks) {
    auto s = Silence(seconds);
    uint32_t seed = 101;
    // The seed is raised before each use, giving 118, 135 and so on: every tick gets its own
    // noise, yet the clip comes out the same each time.
    for (const Tick& tick : ticks)
        AddTick(s, tick.at, tick.hz, tick.decay, tick.amplitude, seed += 17);
    return Finish(name, std::move(s), 0.7f);
}

// Two steps per loop: a dull scuff of filtered noise over a heel thud.
std::shared_ptr<const AudioClip> Footsteps(const char* name, float period, float decay, float level) {
    auto s = Silence(period);
    for (int step = 0; step < 2; ++step) {
        Noise noise{static_cast<uint32_t>(7 + step * 31)};
        LowPass soft(900);
        LowPass grit(4000);
        Phase heel;
        float amplitude = step == 0 ? level : level * 0.88f; // the feet are never quite equal
        // The second step begins half a period after the first: at 0.015 s and 0.515 s for a
        // period of 1 s.
        size_t start = static_cast<size_t>((0.015f + period * 0.5f * static_cast<float>(step)) * kRate);
        // Each step lasts ten time constants. With the values used below that is 0.35 s walking
        // and 0.28 s running, less than half a period, so the steps do not overlap and the last
        // one ends before the loop point.
        size_t end = std::min(s.size(), start + static_cast<size_t>(decay * 10 * kRate));
        for (size_t i = start; i < end; ++i) {
            float t = TimeOf(i - start);
            float n = noise();
            float scuff = soft(n) * Envelope(t, 0.003f, decay);
            float thud = heel.Sine(Sweep(t, 110, 70, 0.02f)) * Envelope(t, 0.002f, decay * 0.8f);
            // The gravel sets in 0.03 s after the heel; until then Envelope returns 0, while the
            // filter keeps following the noise.
            float gravel = (n - grit(n)) * Envelope(t - 0.03f, 0.01f, decay * 0.6f);
            s[i] += amplitude * (2.5f * scuff + 0.5f * thud + 0.12f * gravel);
        }
    }
    return Finish(name, std::move(s), 0.6f);
}

std::shared_ptr<const AudioClip> Jump() {
    auto s = Silence(0.3f);
    Noise noise{23};
    LowPass air(800);
    Phase tone;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = TimeOf(i);
        air.SetCutoff(800 + 2000 * t / 0.3f);
        // The pitch rises quickly and then levels off: 220 Hz at the start, about 435 Hz after
        // 0.08 s, nearing 560 Hz.
        float f = Sweep(t, 220, 560, 0.08f);
        float rising = tone.Sine(f) + 0.15f * std::sin(2 * kTau * tone.cycles);
        float whoosh = air(noise()) * Envelope(t, 0.03f, 0.06f);
        s[i] = rising * Envelope(t, 0.012f, 0.07f) + 0.6f * whoosh;
    }
    return Finish("jump", std::move(s), 0.55f);
}

std::shared_ptr<const AudioClip> Explosion() {
    auto s = Silence(2.0f);
    Noise noise{47};
    Noise sparks{53};
    // Two filters in series cut the highs more steeply than one; both must get the same cutoff on
    // each sample.
    LowPass rumble1(2700), rumble2(2700);
    // A pop is a single sample, which this filter spreads into a short tick. About 0.4% of samples
    // pop at first, and about 0.15% after half a second.
    LowPass crackle(3000);
    Phase sub;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = TimeOf(i);
        float cutoff = 180 + 2500 * std::exp(-t / 0.15f);
        rumble1.SetCutoff(cutoff);
        rumble2.SetCutoff(cutoff);
        float rumble = rumble2(rumble1(noise())) * Envelope(t, 0.004f, 0.45f);
        float low = sub.Sine(Sweep(t, 60, 28, 0.3f)) * Envelope(t, 0.005f, 0.35f);
        // Debris: sparse pops that thin out as the blast dies.
        float pop = std::abs(sparks()) < 0.004f * std::exp(-t / 0.5f) ? sparks() : 0.0f;
        s[i] = 3.0f * rumble + 0.7f * low + 2.0f * crackle(pop);
    }
    for (float& v : s)
        v = std::tanh(1.5f * v);
    return Finish("explosion", std::move(s), 0.95f);
}

std::shared_ptr<const AudioClip> ZombieGrowl() {
    const float seconds = 1.3f;
    auto s = Silence(seconds);
    Noise noise{61};
    Resonator formantLow(520, 120), formantHigh(950, 180);
    Phase voice;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = TimeOf(i);
        // Two slow waves at unrelated rates make the pitch wander between 58 and 86 Hz without an
        // obvious repeat.
        float f = 72 + 9 * std::sin(kTau * 3.1f * t) + 5 * std::sin(kTau * 0.7f * t);
        // Advance returns 0..1, which this stretches into a sawtooth from -1 to 1.
        float saw = 2 * voice.Advance(f) - 1;
        float rough = 1 + 0.5f * std::sin(kTau * 23 * t); // the rattle in the throat
        float source = (saw + 0.35f * noise()) * rough;
        // Fades in over the first 0.15 s and out over the last 0.35 s, that is from 0.95 s on.
        float swell = std::min(1.0f, t / 0.15f) * std::clamp((seconds - t) / 0.35f, 0.0f, 1.0f);
        s[i] = (formantLow(source) + 0.6f * formantHigh(source)) * swell;
    }
    return Finish("zombie_growl", std::move(s), 0.8f);
}

std::shared_ptr<const AudioClip> Coin() {
    auto s = Silence(0.55f);
    auto note = [](float t, float hz, float decay) {
        return (std::sin(kTau * hz * t) + 0.25f * std::sin(2 * kTau * hz * t)) * Envelope(t, 0.002f, decay);
    };
    for (size_t i = 0; i < s.size(); ++i) {
        float t = TimeOf(i);
        // The second note stays silent until 0.08 s, as its time is negative before that, and then
        // sounds over the tail of the first.
        s[i] = note(t, 988, 0.035f) + note(t - 0.08f, 1319, 0.15f); // up a fourth, B to E
    }
    return Finish("coin", std::move(s), 0.5f);
}

std::shared_ptr<const AudioClip> Hit() {
    auto s = Silence(0.12f);
    Noise noise{71};
    for (size_t i = 0; i < s.size(); ++i) {
        float t = TimeOf(i);
        s[i] = std::sin(kTau * 2400 * t) * Envelope(t, 0.001f, 0.015f) +
               0.5f * std::sin(kTau * 1200 * t) * Envelope(t, 0.001f, 0.03f) +
               0.2f * noise() * Envelope(t, 0.0005f, 0.005f);
    }
    return Finish("hit", std::move(s), 0.5f);
}
} // namespace

AudioClips::AudioClips() {
    // The names given here and inside the generators are the ones Get matches. The gunshot values
    // follow the field order of ShotShape, so reordering its fields would change the sounds;
    // "shot_sniper" is the only one with an echo.
    clips_ = {
        Click(),
        ClickWrong(),
        Gunshot({"shot", 0.35f, 0.06f, 140, 6000, 0.6f, 0, 3}),
        Gunshot({"shot_shotgun", 0.55f, 0.11f, 110, 4500, 0.8f, 0, 5}),
        Gunshot({"shot_sniper", 0.8f, 0.08f, 170, 8000, 0.5f, 0.3f, 9}),
        Gunshot({"shot_launcher", 0.45f, 0.05f, 95, 1500, 1.4f, 0, 13}),
        Reload("reload", 1.0f, {{0.05f, 900, 0.012f, 1}, {0.45f, 1200, 0.01f, 0.9f},
                                {0.47f, 1250, 0.008f, 0.6f}, {0.75f, 2200, 0.006f, 0.8f},
                                {0.82f, 2000, 0.008f, 1}}),
        Reload("reload_shotgun", 1.2f, {{0.1f, 700, 0.015f, 0.8f}, {0.4f, 720, 0.015f, 0.8f},
                                        {0.7f, 690, 0.015f, 0.8f}, {0.95f, 1500, 0.01f, 1},
                                        {1.05f, 1400, 0.012f, 1}}),
        Reload("reload_sniper", 0.9f, {{0.1f, 1800, 0.006f, 0.7f}, {0.3f, 1300, 0.02f, 0.6f},
                                       {0.55f, 1400, 0.015f, 0.7f}, {0.7f, 2100, 0.006f, 1}}),
        Reload("reload_launcher", 1.1f, {{0.15f, 500, 0.02f, 1}, {0.6f, 650, 0.018f, 0.9f},
                                         {0.9f, 1600, 0.01f, 0.8f}}),
        Footsteps("footsteps_walk", 1.0f, 0.035f, 1.0f),
        Footsteps("footsteps_run", 0.6f, 0.028f, 1.1f),
        Jump(),
        Explosion(),
        ZombieGrowl(),
        Coin(),
        Hit(),
    };
}

const AudioClips& AudioClips::Builtin() {
    // The first caller waits while every clip is synthesised; later calls return the same object.
    static const AudioClips library; // thread-safe initialisation
    return library;
}

std::shared_ptr<const AudioClip> AudioClips::Get(std::string_view name) const {
    for (const auto& clip : clips_)
        if (clip->name() == name)
            return clip;
    // Only warned_ changes during a lookup, so a clip that is found is returned without taking the
    // lock.
    std::lock_guard lock(warnedMutex_);
    // emplace reports true only when the name is new, so a sound requested every frame logs one
    // warning, not a stream.
    if (warned_.emplace(name).second)
        spdlog::warn("AudioClips: no clip named '{}'; the built-in clips are listed in AudioClips.h, "
                     "other sounds can be made with AudioClip::Create", name);
    return nullptr;
}

} // namespace bf
