// What mixing costs the main thread per frame, by the number of sources playing.
#include <benchmark/benchmark.h>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

using namespace bf;

namespace {

// One frame at 120 Hz is 400 samples.
void MixSources(benchmark::State& state) {
    Engine engine;
    auto& audio = engine.AddSubsystem<AudioSystem>(engine);
    engine.CreateGameObject("Camera")->AddComponent<AudioListener>();
    auto clip = AudioClips::Builtin().Get("footsteps_run");
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = engine.CreateGameObject("Speaker");
        go->transform().SetPosition({static_cast<float>(i), 0, 5});
        auto* source = go->AddComponent<AudioSource>();
        source->clip = clip;
        // Looping keeps the source sounding however many iterations the benchmark library chooses
        // to run.
        source->loop = true;
        source->spatialBlend = 1;
        // Pitch runs from 0.90 at i = 0 to 1.09 at i = 19 and starts over at i = 20, so
        // neighbouring sources step through the shared clip at different rates.
        source->pitch = 0.9f + 0.01f * static_cast<float>(i % 20);
        source->Play();
    }
    std::vector<float> out(400);
    for (auto _ : state) {
        audio.Mix(out);
        benchmark::DoNotOptimize(out.data());
    }
    // An item is one sample of one source: 16 sources make 6400 per iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 400);
}
BENCHMARK(MixSources)->Arg(1)->Arg(16)->Arg(64);

} // namespace
