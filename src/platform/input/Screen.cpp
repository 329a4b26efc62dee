/*
 * Looks up an engine's ScreenState by the address of kScreenKey, and reads or resizes the current
 * engine's.
 */
#include "platform/input/Screen.h"

#include "platform/core/Engine.h"

namespace bf {

namespace {
const char kScreenKey = 0;
}

ScreenState& Screen::Of(Engine& engine) { return engine.Static<ScreenState>(&kScreenKey); }
int Screen::width() { return Of(Engine::Current()).width; }
int Screen::height() { return Of(Engine::Current()).height; }
float Screen::dpi() { return Of(Engine::Current()).dpi; }

void Screen::SetSize(int width, int height) {
    ScreenState& s = Of(Engine::Current());
    // Held at 1 or more: a 0 x 0 window is stored as 1 x 1.
    s.width = width > 0 ? width : 1;
    s.height = height > 0 ? height : 1;
}

} // namespace bf
