#pragma once

namespace bf {

class Scene;

// A platform service owned by one engine (physics world, renderer, room client, store…).
// The engine calls these hooks at fixed points of Engine::Frame, in the order the
// subsystems were added.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Before anything else in a frame: poll devices, deliver network messages.
    virtual void OnFrameBegin() {}
    // One physics step of `dt` seconds, right after the components' FixedUpdate.
    virtual void OnFixedStep(float /*dt*/) {}
    // After the physics steps, before Update: input events, UI event dispatch.
    virtual void OnPreUpdate() {}
    // After Update and the sequences, before LateUpdate: animation, navigation agents.
    virtual void OnPostUpdate() {}
    // After LateUpdate: draw the frame.
    virtual void OnRender() {}
    // Last: after destruction and scene loads. Flush outgoing traffic.
    virtual void OnFrameEnd() {}
    // Right after a scene's builder ran and its objects woke.
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
    // After the scene's objects were destroyed, before it is forgotten.
    virtual void OnSceneUnloaded(Scene& /*scene*/) {}
    // Once, after every object is gone, before subsystems are destroyed (reverse order).
    virtual void OnShutdown() {}
};

} // namespace bf
