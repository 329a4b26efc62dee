// The profile on its hot paths: per-frame reads, and a menu start that rewrites the
// whole catalogue into a file-backed store.
#include <filesystem>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/PlayerPrefs.h"

using namespace bf;

namespace {

std::unique_ptr<Engine> QuietGame(const std::filesystem::path& profile = {}) {
    spdlog::set_level(spdlog::level::warn);
    return CreateGame({.profilePath = profile.string()});
}

void RemoveProfile(const std::filesystem::path& path) {
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path.string() + suffix);
}

// The local character reads "Sensitivity" and the aim line "AutoFire" every frame.
void BM_ReadEveryFrameKeys(benchmark::State& state) {
    auto engine = QuietGame();
    PlayerPrefs::SetFloat("Sensitivity", 800);
    PlayerPrefs::SetString("AutoFire", "OK");
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlayerPrefs::GetFloat("Sensitivity"));
        benchmark::DoNotOptimize(PlayerPrefs::GetString("AutoFire"));
    }
}
BENCHMARK(BM_ReadEveryFrameKeys);

// A menu start on a profile that already holds the current catalogue: nothing changes,
// so nothing should reach the disk.
void BM_MenuStartOnAnUpToDateFile(benchmark::State& state) {
    auto path = std::filesystem::temp_directory_path() / "boxfire-bench-profile.db";
    RemoveProfile(path);
    auto engine = QuietGame(path);
    engine->LoadSceneNow("MainMenu");
    for (auto _ : state)
        engine->LoadSceneNow("MainMenu");
    engine.reset();
    RemoveProfile(path);
}
BENCHMARK(BM_MenuStartOnAnUpToDateFile)->Unit(benchmark::kMicrosecond);

// The first start of a fresh install, writing all of it.
void BM_FirstMenuStart(benchmark::State& state) {
    auto path = std::filesystem::temp_directory_path() / "boxfire-bench-first.db";
    for (auto _ : state) {
        state.PauseTiming();
        RemoveProfile(path);
        auto engine = QuietGame(path);
        state.ResumeTiming();
        engine->LoadSceneNow("MainMenu");
    }
    RemoveProfile(path);
}
BENCHMARK(BM_FirstMenuStart)->Unit(benchmark::kMillisecond);

} // namespace
