#pragma once
// Which per-frame hooks a component type overrides. The engine calls FixedUpdate, Update
// and LateUpdate only on components whose type overrides them, so the many that never
// do (a HUD's images and labels) cost nothing per frame.
#include <cstdint>
#include <type_traits>

namespace bf {

class Component;

enum FrameHook : uint8_t {
    kFixedUpdateHook = 1 << 0,
    kUpdateHook = 1 << 1,
    kLateUpdateHook = 1 << 2,
};

// Read off the type: `&T::Update` names Component::Update unless T or a base between
// overrides it. A hook this code cannot name (an override declared private) counts as
// overridden, which only costs the call.
template <class T>
constexpr uint8_t FrameHooksOf() {
    using Base = void (Component::*)();
    uint8_t hooks = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Base>)
            hooks |= kFixedUpdateHook;
    } else {
        hooks |= kFixedUpdateHook;
    }
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), Base>)
            hooks |= kUpdateHook;
    } else {
        hooks |= kUpdateHook;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Base>)
            hooks |= kLateUpdateHook;
    } else {
        hooks |= kLateUpdateHook;
    }
    return hooks;
}

} // namespace bf
