#pragma once
// The game's statics (`GameManager::Instance`, `SkinPlayer::Instace`…) live in the
// current engine, so that two engines in one process never share a singleton:
//
//     class GameManager : public Component {
//     public:
//         static inline StaticRef<GameManager> Instance;
//     };
//     GameManager::Instance = this;  ...  if (GameManager::Instance) GameManager::Instance->statusGame
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace bf {

// A static weak reference: reads as null in an engine that never set it, and once the
// target is destroyed. `->` checks as Ref's does in debug builds.
template <class T>
class StaticRef {
public:
    Ref<T>& ref() const { return Engine::Current().Static<Ref<T>>(this); }
    T* Get() const { return ref().Get(); }
    T* operator->() const { return ref().operator->(); }
    operator T*() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    StaticRef& operator=(T* target) {
        ref() = target;
        return *this;
    }
};

// A static value of any default-constructible type.
template <class V>
class StaticValue {
public:
    V& get() const { return Engine::Current().Static<V>(this); }
    operator V&() const { return get(); }
    StaticValue& operator=(const V& v) {
        get() = v;
        return *this;
    }
};

} // namespace bf
