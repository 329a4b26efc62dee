/*
 * Records the pointer lock and visibility wanted for an engine; InputSystem's ApplyCursor passes
 * them to SDL once a frame.
 */
#include "platform/input/Cursor.h"

#include "platform/core/Engine.h"

namespace bf {

namespace {
// Only its address matters, as the key.
const char kCursorKey = 0;
}

Cursor::State& Cursor::Of(Engine& engine) { return engine.Static<State>(&kCursorKey); }
CursorLockMode Cursor::lockState() { return Of(Engine::Current()).lockState; }
void Cursor::SetLockState(CursorLockMode mode) { Of(Engine::Current()).lockState = mode; }
bool Cursor::visible() { return Of(Engine::Current()).visible; }
void Cursor::SetVisible(bool visible) { Of(Engine::Current()).visible = visible; }

} // namespace bf
