#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

using namespace bf;

namespace {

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
    EXPECT_TRUE(r.HandleEvent(Key(SDLK_RETURN, KMOD_LALT)));
    EXPECT_FALSE(r.fullscreen());
    EXPECT_FALSE(r.HandleEvent(Key(SDLK_RETURN)));
    EXPECT_FALSE(r.HandleEvent(Key(SDLK_a, KMOD_LALT)));
    EXPECT_FALSE(r.fullscreen());
}

} // namespace
