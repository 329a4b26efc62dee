// What animators cost the main thread per frame, by the number of figures.
#include <benchmark/benchmark.h>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

using namespace bf;
using Mode = AnimatorConditionMode;

namespace {

// Roughly the character's shape: six layers with a few states and transitions each.
std::shared_ptr<const AnimatorController> CharacterLike() {
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Speed_f");
    c->AddBool("Jump_b");
    c->AddBool("Death_b");
    c->AddInteger("WeaponType_int");
    // Every layer gets the same states and thresholds and reads the same parameters, so one change
    // of Speed_f can start a transition in six layers at once.
    for (int l = 0; l < 6; ++l) {
        int layer = c->AddLayer("Layer " + std::to_string(l));
        int idle = c->AddState(layer, {.name = "Idle", .length = 1, .loop = true});
        int walk = c->AddState(layer, {.name = "Walk", .length = 0.8f, .loop = true});
        int run = c->AddState(layer, {.name = "Run", .length = 0.6f, .loop = true});
        int die = c->AddState(layer, {.name = "Die", .length = 1.5f});
        // The four Speed_f rules form a ladder: above 0.1 walks, above 0.6 runs, and the Less
        // rules step down one state at a time, so run gets back to idle by way of walk.
        c->AddTransition(layer, idle, walk, {.conditions = {{"Speed_f", Mode::Greater, 0.1f}}, .duration = 0.1f});
        c->AddTransition(layer, walk, run, {.conditions = {{"Speed_f", Mode::Greater, 0.6f}}, .duration = 0.1f});
        c->AddTransition(layer, run, walk, {.conditions = {{"Speed_f", Mode::Less, 0.6f}}, .duration = 0.1f});
        c->AddTransition(layer, walk, idle, {.conditions = {{"Speed_f", Mode::Less, 0.1f}}, .duration = 0.1f});
        c->AddAnyStateTransition(layer, die, {.conditions = {{"Death_b", Mode::If}},
                                              .canTransitionToSelf = false});
    }
    return c;
}

void AdvanceAnimators(benchmark::State& state) {
    Engine engine;
    auto& system = engine.AddSubsystem<AnimationSystem>(engine);
    auto controller = CharacterLike();
    std::vector<Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        auto* a = engine.CreateGameObject("Figure")->AddComponent<Animator>();
        a->SetController(controller);
        animators.push_back(a);
    }
    float speed = 0;
    for (auto _ : state) {
        // Speed_f climbs by 0.01 a frame and drops to 0 after passing 1, a cycle of about a
        // hundred frames that crosses both thresholds, so transitions keep happening while the
        // loop is timed.
        speed = speed > 1 ? 0 : speed + 0.01f;
        for (Animator* a : animators)
            a->SetFloat("Speed_f", speed);
        // OnPostUpdate is called directly instead of engine.Frame, which keeps the rest of the
        // frame out of the timing; the frame time therefore has to be written by hand first.
        engine.time().deltaTime = 1.0f / 120;
        system.OnPostUpdate();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AdvanceAnimators)->Arg(10)->Arg(100)->Arg(1000);

} // namespace
