#pragma once
#include <cstdint>

namespace bf {

class Engine;

enum class CursorLockMode : uint8_t { None, Locked };

// The mouse pointer of the current engine. Locked hides it, keeps it in the window and
// reports only relative motion (Input::mouseDelta); the UI ignores a locked mouse.
class Cursor {
public:
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
    static bool visible();
    static void SetVisible(bool visible);

    struct State {
        CursorLockMode lockState = CursorLockMode::None;
        bool visible = true;
    };
    static State& Of(Engine& engine);
};

} // namespace bf
