#include "platform/core/Object.h"

#include <cstdlib>
#include <string_view>

#include <spdlog/spdlog.h>

namespace bf {

namespace {
// Ids only need to be distinct; several engines in one process share the counter.
int nextInstanceId = 1;
}

Object::Object() : instanceId_(nextInstanceId++) {}

Object::~Object() {
    if (!weak_)
        return;
    weak_->target = nullptr;
    if (weak_->refs == 0)
        delete weak_;
}

WeakControl* Object::AcquireWeak() const {
    if (!weak_)
        weak_ = new WeakControl{const_cast<Object*>(this), 0};
    ++weak_->refs;
    return weak_;
}

void Object::ReleaseWeak(WeakControl* control) {
    if (control && --control->refs == 0 && !control->target)
        delete control;
}

void Object::NullRefDereferenced(const char* function, bool wasSet) {
    // "... bf::Ref<T>::Checked() const [with T = bf::Image]" (GCC) or "[T = bf::Image]" (Clang).
    std::string_view name(function);
    size_t start = name.find("T = ");
    std::string_view type = start == std::string_view::npos ? name : name.substr(start + 4);
    type = type.substr(0, type.find_first_of(";]"));
    spdlog::critical("dereferenced a null Ref<{}>: {}; test it with `if (ref)` first", type,
                     wasSet ? "its object was destroyed" : "it was never set");
    std::abort();
}

} // namespace bf
