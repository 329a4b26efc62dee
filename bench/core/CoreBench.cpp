// The engine core on the paths a match runs every frame: the frame loop over many
// components, sequences waking, objects created and destroyed (bullets), lookups by
// type and name, and weak references.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

using namespace bf;

namespace {

constexpr float kFrame = 1.0f / 120.0f;

class Spinner : public Component {
public:
    float angle = 0;
    void FixedUpdate() override { angle += 1; }
    void Update() override { transform().SetLocalEulerAngles({0, angle, 0}); }
};

class Bullet : public Component {
public:
    float speed = 0;
    void Update() override { transform().Translate({0, 0, speed * Time::deltaTime()}); }
};


// A match's worth of objects: each a root with a child, one component on each.
void BM_FrameWithComponents(benchmark::State& state) {
    Engine engine{EngineOptions{.seed = 1}};
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* root = engine.CreateGameObject("root");
        root->AddComponent<Spinner>();
        engine.CreateGameObject("child", &root->transform())->AddComponent<Spinner>();
    }
    for (auto _ : state)
        engine.Frame(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_FrameWithComponents)->Arg(100)->Arg(1000);

Coroutine Forever() {
    for (;;)
        co_await NextFrame{};
}

Coroutine Timer() {
    for (;;)
        co_await WaitForSeconds{0.5f};
}

// Sequences resumed every frame, beside ones that only check their timer.
void BM_FrameWithSequences(benchmark::State& state) {
    Engine engine{EngineOptions{.seed = 1}};
    Component* owner = engine.CreateGameObject("owner")->AddComponent<Spinner>();
    for (int i = 0; i < state.range(0); ++i) {
        owner->StartCoroutine(Forever());
        owner->StartCoroutine(Timer());
    }
    for (auto _ : state)
        engine.Frame(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_FrameWithSequences)->Arg(100)->Arg(1000);

// A HUD: a canvas of 2000 UI objects (panels of rows, each an image with a label or a
// button) whose components have no per-frame hook, beside a few that update it. The
// second argument adds the UI system, which lays the canvas out and builds its quads
// every frame; without it the figure is the engine's own cost of the components.
class HudController : public Component {
public:
    Ref<Text> label;
    int frames = 0;
    void Update() override {
        if (label)
            label->text = std::to_string(++frames);
    }
};

void BM_FrameWithHudTree(benchmark::State& state) {
    Engine engine{EngineOptions{.seed = 1}};
    if (state.range(1))
        engine.AddSubsystem<UISystem>(engine);
    GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    int objects = 1;
    while (objects < state.range(0)) {
        GameObject* panel = engine.CreateGameObject("Panel", &canvas->transform());
        panel->AddComponent<RectTransform>();
        panel->AddComponent<Image>();
        ++objects;
        Text* last = nullptr;
        for (int row = 0; row < 9 && objects < state.range(0); ++row, ++objects) {
            GameObject* go = engine.CreateGameObject("Row", &panel->transform());
            go->AddComponent<RectTransform>();
            if (row % 3 == 0) {
                go->AddComponent<Image>();
                go->AddComponent<Button>();
            } else {
                last = go->AddComponent<Text>();
            }
        }
        if (objects % 200 < 10)
            panel->AddComponent<HudController>()->label = last;
    }
    for (auto _ : state)
        engine.Frame(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithHudTree)->Args({2000, 0})->Args({2000, 1});

// Bullets: a template instantiated, flown for a few frames and destroyed, among a
// standing crowd of other objects.
void BM_InstantiateAndDestroy(benchmark::State& state) {
    Engine engine{EngineOptions{.seed = 1}};
    engine.RegisterTemplate("Bullet", [](GameObject& root) {
        root.AddComponent<Bullet>()->speed = 100;
        root.engine().CreateGameObject("trail", &root.transform());
    });
    for (int i = 0; i < state.range(0); ++i)
        engine.CreateGameObject("crowd")->AddComponent<Spinner>();
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i)
            engine.Destroy(engine.Instantiate("Bullet", {0, 1, 0}, Quat::identity), 3 * kFrame);
        engine.StepFrames(4, kFrame);
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_InstantiateAndDestroy)->Arg(100)->Arg(1000);

// Finding every character of a type and an object by name, among many.
void BM_Find(benchmark::State& state) {
    Engine engine{EngineOptions{.seed = 1}};
    for (int i = 0; i < state.range(0); ++i) {
        engine.CreateGameObject("crowd")->AddComponent<Spinner>();
        engine.CreateGameObject("bullet")->AddComponent<Bullet>();
    }
    engine.CreateGameObject("GameManager");
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.FindObjectsOfType<Bullet>());
        benchmark::DoNotOptimize(engine.Find("GameManager"));
    }
}
BENCHMARK(BM_Find)->Arg(100)->Arg(1000);

// Reading a weak reference, as every component does for its partners every frame.
void BM_RefGet(benchmark::State& state) {
    Engine engine{EngineOptions{.seed = 1}};
    Ref<GameObject> ref(engine.CreateGameObject("target"));
    for (auto _ : state)
        benchmark::DoNotOptimize(ref.Get());
}
BENCHMARK(BM_RefGet);

} // namespace
