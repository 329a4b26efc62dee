#pragma once

namespace bf {

class Engine;

// The window's drawable size in pixels and its density. The renderer sets it when it
// opens the window, the input system when the window is resized; headless engines keep
// the default unless a test sets another.
struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 96.0f;
};

class Screen {
public:
    static ScreenState& Of(Engine& engine);
    // The current engine's screen.
    static int width();
    static int height();
    static float dpi();
    static void SetSize(int width, int height);
};

} // namespace bf
