#pragma once
#include <span>

#include "platform/physics/PhysicsTypes.h"

namespace bf {

class GameObject;

// What OnCollisionEnter/Stay/Exit receive: the other side of a touching pair of solid
// colliders, seen from the receiver. The data is transient: it lives for the call only, so
// copy what you need and do not keep the span (or pointers, past the end of the frame).
struct Collision {
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // the body it belongs to, or null when static
    GameObject* gameObject = nullptr; // the object the other collider sits on
    Transform* transform = nullptr;   // that object's transform
    // Velocity of the receiver's body minus the other's, as they met (before the step).
    Vector3 relativeVelocity{0, 0, 0};
    // Impulse the solver applied to the receiver in the last step (N·s).
    Vector3 impulse{0, 0, 0};
    // Points of this step, deepest first; empty in OnCollisionExit.
    std::span<const ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

} // namespace bf
