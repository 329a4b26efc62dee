#pragma once
#include <cstdint>

namespace bf {

class Object;

// Shared between an object and every Ref to it. The object clears `target` when it
// dies; the block itself lives until the last Ref lets go, so a Ref never dangles.
struct WeakControl {
    Object* target = nullptr;
    uint32_t refs = 0;
};

// Base of everything a scene owns (game objects and components) and of scenes, so that a
// Ref reaches each. Not copyable: identity matters, and Refs point at exactly one instance.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique within the process, never reused; zero is never handed out.
    int GetInstanceID() const { return instanceId_; }

    WeakControl* AcquireWeak() const;
    static void ReleaseWeak(WeakControl* control);
    // Logs which Ref was dereferenced while null and aborts. `function` is the compiler's
    // name of the Ref member, which carries the type.
    [[noreturn]] static void NullRefDereferenced(const char* function, bool wasSet);

private:
    int instanceId_;
    mutable WeakControl* weak_ = nullptr;
};

} // namespace bf
