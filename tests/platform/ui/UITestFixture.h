#pragma once
// A headless engine with input, UI and event system, and helpers that build a screen
// canvas (one canvas unit per pixel unless scaled) and press it like a player.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

// Readable failures for vectors and colours.
namespace glm {
inline void PrintTo(const vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
} // namespace glm
namespace bf {
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "Color(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
} // namespace bf

namespace bf::test {

class UITest : public ::testing::Test {
public:
    Engine engine{EngineOptions{.seed = 1}};
    InputSystem& input = engine.AddSubsystem<InputSystem>(engine);
    UISystem& ui = engine.AddSubsystem<UISystem>(engine);
    EventSystem& events = engine.AddSubsystem<EventSystem>(engine, ui, input);

    // Objects die (and their last callbacks run) while the test's own members still live.
    void TearDown() override { engine.Shutdown(); }

    GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject* go = engine.CreateGameObject(name);
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return go;
    }

    // A rect anchored at its parent's bottom-left corner, so `min` is its offset there.
    GameObject* MakeRect(const std::string& name, GameObject* parent, Vector2 min, Vector2 size) {
        GameObject* go = engine.CreateGameObject(name, &parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = min;
        rt->sizeDelta = size;
        return go;
    }

    Image* MakeImage(const std::string& name, GameObject* parent, Vector2 min, Vector2 size) {
        return MakeRect(name, parent, min, size)->AddComponent<Image>();
    }

    // An image with a button that counts its clicks.
    Button* MakeButton(const std::string& name, GameObject* parent, Vector2 min, Vector2 size, int* clicks) {
        GameObject* go = MakeRect(name, parent, min, size);
        go->AddComponent<Image>();
        auto* button = go->AddComponent<Button>();
        if (clicks)
            button->onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }

    // A finger goes down and up at one point within one frame.
    void Tap(Vector2 p, int finger = 0) {
        input.TouchDown(finger, p);
        input.TouchUp(finger, p);
        engine.StepFrames(1);
    }
};

} // namespace bf::test
