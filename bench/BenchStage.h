#pragma once
// The stage of the drawing benchmarks: a hidden 640x360 renderer (on the X display, or
// SDL's offscreen driver when there is none), a camera looking over the figures' rows and
// a sun that casts shadows.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"

namespace bf {

// The renderer, or null after marking the benchmark skipped when no GL context opens.
inline Renderer* OpenBenchStage(Engine& engine, benchmark::State& state) {
    RendererOptions options;
    options.width = 640;
    options.height = 360;
    options.visible = false;
    auto& renderer = engine.AddSubsystem<Renderer>(engine, options);
    if (!renderer.hasWindow()) {
        state.SkipWithError("no GL context");
        return nullptr;
    }
    GameObject* cam = engine.CreateGameObject("Camera");
    cam->transform().SetPosition({0, 12, -30});
    cam->transform().LookAt({0, 0, 10});
    cam->AddComponent<Camera>();
    GameObject* sun = engine.CreateGameObject("Sun");
    sun->transform().SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>()->shadows = true;
    return &renderer;
}

// Before the engine exists: without a display, draw through SDL's offscreen driver.
inline void UseOffscreenWithoutDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

} // namespace bf
