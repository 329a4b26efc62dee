#pragma once
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace bf {

// Base of the components the renderer draws or simulates: each is known to the
// engine's Renderer exactly while it is enabled and active. Without a Renderer (a bare
// test engine) they keep their state and are simply not drawn.
template <class Self>
class RenderComponent : public Component {
public:
    void OnEnable() override {
        if (Renderer* r = engine().template Get<Renderer>())
            r->Register(static_cast<Self*>(this));
    }
    void OnDisable() override {
        if (Renderer* r = engine().template Get<Renderer>())
            r->Unregister(static_cast<Self*>(this));
    }
};

} // namespace bf
