// Costs of the content kit: building the sample map, drawing its footprint on the CPU, and
// drawing many rigid-skinned figures (one mesh and one draw call each) on the X display or
// SDL's offscreen driver.
#include "../BenchStage.h"
#include "content/BlockRaster.h"
#include "content/ContentLibrary.h"
#include "content/MapBuilder.h"
#include "content/ModelBuilder.h"
#include "platform/physics/PhysicsWorld.h"

using namespace bf;

namespace {

void BM_BuildSampleMap(benchmark::State& state) {
    const ContentLibrary& lib = ContentLibrary::Shared();
    const MapData& map = *lib.FindMap("sample");
    for (auto _ : state) {
        Engine engine(EngineOptions{1, true});
        engine.AddSubsystem<PhysicsWorld>(engine);
        benchmark::DoNotOptimize(BuildMap(engine, lib, map));
    }
    state.counters["blocks"] = static_cast<double>(map.blocks.size());
}

void BM_RasterFootprint(benchmark::State& state) {
    const ContentLibrary& lib = ContentLibrary::Shared();
    const MapData& map = *lib.FindMap("sample");
    int size = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(RasterMap(lib, map, {.width = size, .height = size, .view = RasterView::Top}));
}

void BM_SkinnedFigures(benchmark::State& state) {
    UseOffscreenWithoutDisplay();
    Engine engine(EngineOptions{1, false});
    engine.AddSubsystem<PhysicsWorld>(engine); // for the hit boxes
    Renderer* renderer = OpenBenchStage(engine, state);
    if (!renderer)
        return;
    int figures = static_cast<int>(state.range(0));
    for (int i = 0; i < figures; ++i)
        if (GameObject* f = BuildFigure(engine, ContentLibrary::Shared(), "figure"))
            f->transform().SetPosition({(i % 20) * 2.0f - 20, 0, (i / 20) * 3.0f});
    for (auto _ : state)
        engine.Frame(1.0f / 120);
    state.counters["drawCalls"] = renderer->stats().drawCalls;
}

} // namespace

BENCHMARK(BM_BuildSampleMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RasterFootprint)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkinnedFigures)->Arg(10)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
