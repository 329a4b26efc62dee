// Cost of drawing many block figures: hierarchies of small cubes, the way characters are
// built. Runs on the X display or SDL's offscreen driver (EGL, software GL here).
#include <memory>

#include "../BenchStage.h"
#include "platform/render/MeshRenderer.h"

using namespace bf;

namespace {

// A figure: body, head, two arms, two legs, each a cube child, plus a gun and a visor.
void BuildFigure(Engine& engine, Vector3 at, const std::shared_ptr<Material>& skin,
                 const std::shared_ptr<Material>& dark) {
    auto cube = Mesh::Primitive(PrimitiveType::Cube);
    GameObject* root = engine.CreateGameObject("Figure");
    root->transform().SetPosition(at);
    struct Part {
        Vector3 position, scale;
        bool darkPart;
    };
    const Part parts[] = {{{0, 1.2f, 0}, {0.8f, 0.9f, 0.4f}, false}, {{0, 1.95f, 0}, {0.5f, 0.5f, 0.5f}, false},
                          {{-0.55f, 1.2f, 0}, {0.25f, 0.8f, 0.25f}, false}, {{0.55f, 1.2f, 0}, {0.25f, 0.8f, 0.25f}, false},
                          {{-0.2f, 0.4f, 0}, {0.3f, 0.8f, 0.3f}, true}, {{0.2f, 0.4f, 0}, {0.3f, 0.8f, 0.3f}, true},
                          {{0.55f, 0.9f, 0.4f}, {0.1f, 0.15f, 0.7f}, true}, {{0, 2.0f, 0.22f}, {0.4f, 0.12f, 0.1f}, true}};
    GameObject* body = nullptr;
    for (const Part& p : parts) {
        GameObject* go = engine.CreateGameObject("Part", body ? &body->transform() : &root->transform());
        go->transform().SetPosition(at + p.position);
        go->transform().SetLocalScale(body ? p.scale / body->transform().localScale() : p.scale);
        go->AddComponent<MeshRenderer>(cube, p.darkPart ? dark : skin);
        if (!body)
            body = go;
    }
}

void BM_BlockFigures(benchmark::State& state) {
    UseOffscreenWithoutDisplay();
    Engine engine(EngineOptions{1, false});
    Renderer* renderer = OpenBenchStage(engine, state);
    if (!renderer)
        return;
    auto skin = std::make_shared<Material>(Color{0.9f, 0.7f, 0.5f});
    auto dark = std::make_shared<Material>(Color{0.2f, 0.2f, 0.3f});
    int figures = static_cast<int>(state.range(0));
    for (int i = 0; i < figures; ++i)
        BuildFigure(engine, {(i % 20) * 2.0f - 20, 0, (i / 20) * 3.0f}, skin, dark);

    for (auto _ : state)
        engine.Frame(1.0f / 120);
    state.counters["renderers"] = figures * 8.0;
    state.counters["drawCalls"] = renderer->stats().drawCalls;
    state.counters["instances"] = renderer->stats().instances;
}

} // namespace

BENCHMARK(BM_BlockFigures)->Arg(10)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
