/*
 * Tests a Renderer both without a window and with one. The headless tests add it to a plain Engine
 * and check its reported state after stepping frames or handing it SDL key events directly, with
 * no SDL event queue involved. The windowed test uses the fixture's engine and renderer: it hands
 * the renderer the UI's draw list, builds a small canvas, runs a frame so the layout exists, then
 * compares both the computed rectangle and a captured pixel.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "GLFixture.h"
#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

using namespace bf;

namespace {

// Value-initialising the event leaves the unset fields at zero. A nonzero repeat marks a key that
// is being held rather than newly pressed.
SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

TEST(RendererHeadless, KeepsItsScreenSizeAndRefusesScreenshots) {
    Engine engine; // headless by default
    RendererOptions options;
    options.width = 800;
    options.height = 450;
    auto& r = engine.AddSubsystem<Renderer>(engine, options);
    EXPECT_FALSE(r.hasWindow());
    engine.StepFrames(3);
    EXPECT_EQ(r.screenWidth(), 800);
    EXPECT_EQ(r.screenHeight(), 450);
    EXPECT_FALSE(r.Screenshot(::testing::TempDir() + "never.png"));
}

TEST(RendererHeadless, FullscreenShortcutsAreF11AndAltEnter) {
    Engine engine;
    auto& r = engine.AddSubsystem<Renderer>(engine);
    EXPECT_TRUE(r.HandleEvent(Key(SDLK_F11)));
    EXPECT_TRUE(r.fullscreen());
    EXPECT_FALSE(r.HandleEvent(Key(SDLK_F11, KMOD_NONE, 1))) << "held keys repeat; only the press toggles";
    // Both shortcuts flip the same state: F11 switched fullscreen on above, so Alt+Enter switches
    // it off here.
    EXPECT_TRUE(r.HandleEvent(Key(SDLK_RETURN, KMOD_LALT)));
    EXPECT_FALSE(r.fullscreen());
    // Return without Alt, and Alt with another key, are each half of the shortcut; both must be
    // reported as unhandled and leave the state alone.
    EXPECT_FALSE(r.HandleEvent(Key(SDLK_RETURN)));
    EXPECT_FALSE(r.HandleEvent(Key(SDLK_a, KMOD_LALT)));
    EXPECT_FALSE(r.fullscreen());
}

// A window of another size than the default: the UI lays out for the window it is drawn in.
class RendererWindow : public bf::test::GLFixture {};

TEST_F(RendererWindow, TheUILaysOutForTheWindowItOpened) {
    EXPECT_EQ(Screen::Of(*engine).width, kWidth);
    EXPECT_EQ(Screen::Of(*engine).height, kHeight);

    auto& ui = engine->AddSubsystem<UISystem>(*engine);
    renderer->SetUIDrawList(&ui.drawList());
    GameObject* canvas = engine->CreateGameObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* corner = engine->CreateGameObject("TopRight", &canvas->transform());
    auto* rt = corner->AddComponent<RectTransform>();
    // With anchors and pivot all at (1, 1), the square's top-right corner sits on the canvas's
    // own, so it spans the last 40 units in x and y.
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    rt->sizeDelta = {40, 40};
    corner->AddComponent<Image>()->color = Color::Red();
    engine->Frame(1.0f / 120); // the UI builds after this frame's picture

    const Rect r = rt->worldRect();
    EXPECT_EQ(r.max, Vector2(kWidth, kHeight));
    const bf::test::Picture picture = Capture("corner");
    // 20 pixels in from both edges is the middle of the 40 by 40 square, well clear of its
    // borders.
    const Color c = picture.At(kWidth - 20, kHeight - 20);
    EXPECT_GT(c.r, 0.9f);
    EXPECT_LT(c.g, 0.1f);
}

} // namespace
