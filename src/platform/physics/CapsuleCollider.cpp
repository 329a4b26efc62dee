/*
 * Turns a radius, a whole height and an axis into a Bullet capsule or into triangles. A setter
 * stores its value and calls ShapeChanged, which rebinds the collider if it is registered.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

namespace bf {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
    direction_ = direction;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vector3 scale) const {
    Vector3 s = glm::abs(scale);
    int a = direction_;
    // With radius 0.5, height 2 and scale (1, 3, 2) along Y, the radius becomes 0.5 * 2 = 1 and
    // the segment 2 * 3 - 2 = 4.
    float radius = std::max(1e-3f, std::abs(radius_) * std::max(s[(a + 1) % 3], s[(a + 2) % 3]));
    // Bullet measures the straight part between the two sphere centres.
    float segment = std::max(0.0f, std::abs(height_) * s[a] - 2.0f * radius);
    switch (direction_) {
    case X: return std::make_unique<btCapsuleShapeX>(radius, segment);
    case Z: return std::make_unique<btCapsuleShapeZ>(radius, segment);
    default: return std::make_unique<btCapsuleShape>(radius, segment);
    }
}

void CapsuleCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    AppendCapsuleTriangles(radius_, std::max(0.0f, height_ * 0.5f - radius_), direction_, vertices, indices);
}

} // namespace bf
