/*
 * Follows a hit's collider to its body or transform, null once the collider is gone, and tests
 * boxes by centre distance.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/Collider.h"

namespace bf {

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

bool Bounds::Contains(Vector3 p) const {
    Vector3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

// Boxes that just touch count: half sizes 1 and 2 still meet at distance 3.
bool Bounds::Intersects(const Bounds& o) const {
    Vector3 d = glm::abs(o.center - center);
    Vector3 r = extents + o.extents;
    return d.x <= r.x && d.y <= r.y && d.z <= r.z;
}

} // namespace bf
