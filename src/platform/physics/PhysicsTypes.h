#pragma once
// Small value types of the physics API: modes, flags, bounds, query hits, contact points.
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {

class Collider;
class Rigidbody;
class Transform;

// How Rigidbody::AddForce applies its vector.
enum class ForceMode {
    Force,          // newtons, spread over the next physics step (mass matters)
    Acceleration,   // m/s², spread over the next physics step (mass ignored)
    Impulse,        // N·s, applied at once (mass matters)
    VelocityChange, // m/s, applied at once (mass ignored)
};

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal, // Physics::queriesHitTriggers() decides (true by default)
    Ignore,
    Collide,
};

enum class CollisionDetectionMode {
    Discrete,   // contacts at the step's poses; fast small bodies may tunnel through thin walls
    Continuous, // the motion of each step is swept, so the body stops at the first wall it meets
};

enum class RigidbodyInterpolation {
    None,        // the transform shows the pose of the last physics step
    Interpolate, // the transform blends the last two steps every frame (smooth at any frame rate)
};

// Axes a body may not move or turn along; combine with |.
enum RigidbodyConstraints : uint32_t {
    RigidbodyConstraintsNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

// An axis-aligned box in world space.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0}; // half the size

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(Vector3 p) const;
    bool Intersects(const Bounds& other) const;
};

// One hit of a ray cast or sweep. `collider` turns null if the collider is destroyed, so a
// hit kept across frames never dangles.
struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point{0, 0, 0};  // world; zero for a sweep that starts inside the collider
    Vector3 normal{0, 0, 0}; // surface normal at the point, facing the query
    float distance = 0;      // along the query from its origin; 0 when starting inside

    // The body the collider belongs to, or null for a static collider.
    Rigidbody* rigidbody() const;
    // The hit collider's own transform (not its body's): the object the collider sits on.
    Transform* transform() const;
};

// One point of a collision, seen from the object receiving the event.
struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // from the other collider toward this one
    float separation = 0;     // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

} // namespace bf
