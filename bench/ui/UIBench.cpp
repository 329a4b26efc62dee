// What the UI costs the main thread per frame: laying out a HUD-sized tree and building
// its draw list, with texts that change every frame or stay put, and hit testing.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

using namespace bf;

namespace {

// Fills an engine with a grid of panels and times two slices of UI work on it without running
// whole frames. The constructor creates the tree, gathers the labels in `texts` and steps the
// engine twice, so first-use work is done before timing starts. BuildDrawList then rewrites those
// labels or leaves them alone and asks for the draw list, moving the frame counter itself;
// LayoutAndRaycast calls the layout directly and then probes one point.
struct Hud {
    Engine engine;
    InputSystem& input = engine.AddSubsystem<InputSystem>(engine);
    UISystem& ui = engine.AddSubsystem<UISystem>(engine);
    // Takes the two references above, so it has to be declared after them.
    EventSystem& events = engine.AddSubsystem<EventSystem>(engine, ui, input);
    std::vector<Text*> texts;

    // `panels` panels of a rounded plate, an icon, a button and two labels each.
    explicit Hud(int panels) {
        GameObject* canvas = engine.CreateGameObject("HUD");
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < panels; ++i) {
            GameObject* panel = engine.CreateGameObject("Panel", &canvas->transform());
            auto* rt = panel->AddComponent<RectTransform>();
            rt->anchorMin = rt->anchorMax = {0, 0};
            // Ten panels to a row, 120 apart across and 70 between rows: i = 23 is column 3, row
            // 2, at (380, 160). The 110 x 60 size leaves a gap of 10 each way.
            rt->anchoredPosition = {static_cast<float>(20 + (i % 10) * 120), static_cast<float>(20 + (i / 10) * 70)};
            rt->sizeDelta = {110, 60};
            panel->AddComponent<Image>()->sprite = Sprite::Shape(SpriteShape::RoundedRect);
            GameObject* icon = engine.CreateGameObject("Icon", &panel->transform());
            icon->AddComponent<RectTransform>()->sizeDelta = {30, 30};
            icon->AddComponent<Image>()->sprite = Sprite::Shape(SpriteShape::Crosshair);
            icon->AddComponent<Button>();
            for (int t = 0; t < 2; ++t) {
                GameObject* label = engine.CreateGameObject("Label", &panel->transform());
                label->AddComponent<RectTransform>()->Stretch();
                Text* text = label->AddComponent<Text>();
                text->text = "AMMO 30/120";
                text->fontSize = 14;
                texts.push_back(text);
            }
        }
        engine.StepFrames(2); // rasterise the glyphs once
    }
};

void BuildDrawList(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    const bool changing = state.range(1) != 0;
    int frame = 0;
    for (auto _ : state) {
        // `frame % 31` runs from 0 to 30 and wraps, so each label differs from the iteration
        // before. Making the strings is timed too and belongs to the gap between the two variants.
        if (changing)
            for (Text* t : hud.texts)
                t->text = "AMMO " + std::to_string(frame % 31) + "/120";
        hud.engine.time().frameCount = ++frame; // a new frame: the list is built again
        benchmark::DoNotOptimize(hud.ui.drawList().batches.size());
    }
    // Items are panels, so the rates for 10, 50 and 200 panels can be compared directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel(changing ? "texts change every frame" : "texts unchanged");
}
// Six runs: each panel count with the second argument 0 (texts kept) and 1 (texts rewritten).
BENCHMARK(BuildDrawList)->ArgsProduct({{10, 50, 200}, {0, 1}});

void LayoutAndRaycast(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    float x = 0;
    for (auto _ : state) {
        hud.ui.Layout();
        // Sweeps the point in steps of 7 (1197, 1204, then back to 0), so the hit test meets
        // different panels and gaps rather than one fixed answer.
        x = x > 1200 ? 0 : x + 7;
        benchmark::DoNotOptimize(hud.ui.Raycast({x, 45}));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LayoutAndRaycast)->Arg(10)->Arg(50)->Arg(200);

} // namespace
