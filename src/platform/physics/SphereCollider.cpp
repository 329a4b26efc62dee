/*
 * Holds a sphere's radius and turns it into a Bullet shape or triangles.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace bf {

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vector3 scale) const {
    Vector3 s = glm::abs(scale);
    // Bullet's sphere takes one radius, so the largest absolute axis wins: 0.5 at scale (1, -3, 2)
    // gives 1.5.
    return std::make_unique<btSphereShape>(std::max(1e-3f, std::abs(radius_) * std::max({s.x, s.y, s.z})));
}

void SphereCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    AppendCapsuleTriangles(radius_, 0, 1, vertices, indices);
}

} // namespace bf
