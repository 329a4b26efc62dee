#include "platform/core/Object.h"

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

} // namespace bf
