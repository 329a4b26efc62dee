#pragma once
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace bf {

class Collider;
struct Collision;

// Base of every behaviour. The engine calls the hooks below on its main thread, in the
// order of Engine::Frame; each hook says when it runs and what already exists then.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return gameObject_->transform(); }
    Engine& engine() const { return gameObject_->engine(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

    template <class T>
    T* GetComponent() const { return gameObject_->GetComponent<T>(); }

    // --- Lifecycle ----------------------------------------------------------------------
    // Once, when the object is first active; other components of a template or scene
    // builder already exist and hold their configured fields. Runs even if disabled.
    virtual void Awake() {}
    // Each time the component becomes enabled and active (right after Awake the first time).
    virtual void OnEnable() {}
    // Once, before the first FixedUpdate or Update that the component receives; every
    // sibling added with it has had its Awake. Added during a frame: the next frame.
    virtual void Start() {}
    // Every physics step (0.02 s of scaled time), before the step is simulated.
    virtual void FixedUpdate() {}
    // Once a frame, after the physics steps, while enabled and active.
    virtual void Update() {}
    // After every Update and the sequences have run this frame.
    virtual void LateUpdate() {}
    // When the component is disabled, its object deactivated, or before OnDestroy; once
    // per OnEnable.
    virtual void OnDisable() {}
    // Once, when the component or its object is destroyed, if Awake ran.
    virtual void OnDestroy() {}
    // Before the engine shuts down on quit, to enabled and active components.
    virtual void OnApplicationQuit() {}
    // When the application goes to or comes back from the background.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // --- Contacts (after each physics step; the other object may die in the handler) ---
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // --- Timed sequences ---------------------------------------------------------------
    CoroutineHandle StartCoroutine(Coroutine sequence);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    bool awoken() const { return awoken_; }

private:
    friend class Engine;
    friend class GameObject;
    friend class CoroutineScheduler;
    GameObject* gameObject_ = nullptr;
    size_t slot_ = 0;           // position in the engine's component list
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;         // between OnEnable and OnDisable
    bool startQueued_ = false;
    bool destroying_ = false;
    bool destroyed_ = false;    // OnDestroy was sent; it never is twice
};

// ChildAt and SetChildActive on a component's object (a widget held as Ref<Button>);
// quiet on a null component as well.
template <std::convertible_to<int>... More>
GameObject* ChildAt(const Component* c, int index, More... more) {
    return c ? ChildAt(&c->gameObject(), index, static_cast<int>(more)...) : nullptr;
}
inline bool SetChildActive(const Component* c, int index, bool active) {
    return c && SetChildActive(&c->gameObject(), index, active);
}

} // namespace bf
