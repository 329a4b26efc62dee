/*
 * Passes enabling and timed sequences on to the object's engine, naming this component as the
 * sequences' owner.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace bf {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Stored before the engine is told, so isActiveAndEnabled() already reflects the change there.
    enabled_ = enabled;
    engine().OnEnabledChanged(*this);
}

CoroutineHandle Component::StartCoroutine(Coroutine sequence) {
    return engine().coroutines().Start(*this, std::move(sequence));
}

void Component::StopCoroutine(CoroutineHandle handle) { engine().coroutines().Stop(handle); }

void Component::StopAllCoroutines() { engine().coroutines().StopAll(*this); }

} // namespace bf
