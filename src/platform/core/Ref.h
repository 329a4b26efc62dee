#pragma once
#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/core/Object.h"

namespace bf {

// Weak handle to a scene object or component: reads as null once the target has been
// destroyed ("destroyed equals null"). Hold other objects through Ref across frames,
// never through a raw pointer. In debug builds `->` and `*` on a null Ref stop the game
// with the Ref's type and whether it was never set or its object destroyed; test with
// `if (ref)` first (Get() and the conversion to T* stay quiet).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : control_(target ? target->AcquireWeak() : nullptr) {}
    Ref(const Ref& other) : control_(other.Control()) {}
    Ref(Ref&& other) noexcept : control_(std::exchange(other.control_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}
    ~Ref() { Object::ReleaseWeak(control_); }

    Ref& operator=(const Ref& other) {
        if (this != &other) {
            WeakControl* c = other.Control();
            Object::ReleaseWeak(control_);
            control_ = c;
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            Object::ReleaseWeak(control_);
            control_ = std::exchange(other.control_, nullptr);
        }
        return *this;
    }
    Ref& operator=(T* target) { return *this = Ref(target); }
    Ref& operator=(std::nullptr_t) { return *this = Ref(); }

    T* Get() const {
        return control_ && control_->target ? static_cast<T*>(control_->target) : nullptr;
    }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    operator T*() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* Checked() const {
        T* target = Get();
#ifndef NDEBUG
        if (!target)
            Object::NullRefDereferenced(__PRETTY_FUNCTION__, control_ != nullptr);
#endif
        return target;
    }
    WeakControl* Control() const {
        if (control_)
            ++control_->refs;
        return control_;
    }
    WeakControl* control_ = nullptr;
};

} // namespace bf
