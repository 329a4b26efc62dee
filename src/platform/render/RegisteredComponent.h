#pragma once
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace bf {

// Base of components that a subsystem keeps a list of (the renderer's cameras, meshes,
// lights, lines and particles; the quality settings' volumes): each is known to the
// engine's `Registry` exactly while it is enabled and active. Without that subsystem (a
// bare test engine) the component keeps its state and nothing else happens.
template <class Self, class Registry>
class RegisteredComponent : public Component {
public:
    void OnEnable() override {
        if (Registry* r = engine().template Get<Registry>())
            r->Register(static_cast<Self*>(this));
    }
    void OnDisable() override {
        if (Registry* r = engine().template Get<Registry>())
            r->Unregister(static_cast<Self*>(this));
    }
};

} // namespace bf
