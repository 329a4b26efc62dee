/*
 * Ties a component's enabled life to the physics world: enabling adds it, disabling removes it,
 * and a shape edit in between makes the world rebind it. It also answers bounds and builds capsule
 * triangles. The shape, body and pose read here are filled in by the world.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace bf {

// Both are defined here, where the Bullet types are complete: the unique_ptr members need that to
// destroy them.
Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_)
        return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (world_)
        world_->Rebind(*this);
}

Bounds Collider::bounds() const {
    if (!shape_)
        return {transform().position(), {0, 0, 0}};
    // A solid on a body has no object of its own, so its pose is the body's pose times its place
    // in the body's frame.
    btTransform pose = object_ ? object_->getWorldTransform()
                               : ToBt(body_->position(), body_->rotation()) *
                                     ToBt(localPosition_, localRotation_);
    btVector3 lo, hi;
    shape_->getAabb(pose, lo, hi);
    return {FromBt((lo + hi) * 0.5f), FromBt((hi - lo) * 0.5f)};
}

void Collider::AppendCapsuleTriangles(float radius, float halfSegment, int axis,
                                      std::vector<Vector3>& vertices,
                                      std::vector<int>& indices) const {
    // A latitude-longitude sphere split at its equator, the halves pushed apart. Built
    // along y, then turned onto the axis by a rotation so the faces keep facing out.
    constexpr int kAround = 12, kRings = 3;
    // The lists may already hold other colliders' triangles, so the new indices start after them.
    const int first = static_cast<int>(vertices.size());
    int rows = 0;
    for (int half = 0; half < 2; ++half) {
        const float offset = half == 0 ? -halfSegment : halfSegment;
        for (int r = 0; r <= kRings; ++r, ++rows) {
            // Latitude runs from -90 to 0 degrees, then 0 to 90: r = 1 gives -60 and 30. The
            // equator row occurs twice, and the band between its copies is the straight wall.
            float lat = (half == 0 ? -1.0f + static_cast<float>(r) / kRings
                                   : static_cast<float>(r) / kRings) * Mathf::PI * 0.5f;
            for (int a = 0; a < kAround; ++a) {
                float lon = 2.0f * Mathf::PI * static_cast<float>(a) / kAround;
                Vector3 p{radius * std::cos(lat) * std::cos(lon), radius * std::sin(lat) + offset,
                          radius * std::cos(lat) * std::sin(lon)};
                if (axis == 0)
                    p = {p.y, -p.x, p.z};
                else if (axis == 2)
                    p = {p.x, -p.z, p.y};
                vertices.push_back(transform().TransformPoint(center_ + p));
            }
        }
    }
    for (int row = 0; row + 1 < rows; ++row) {
        for (int a = 0; a < kAround; ++a) {
            int i00 = first + row * kAround + a;
            // The modulo closes the ring: column 11 joins column 0.
            int i01 = first + row * kAround + (a + 1) % kAround;
            int i10 = i00 + kAround;
            int i11 = i01 + kAround;
            indices.insert(indices.end(), {i00, i10, i01, i10, i11, i01});
        }
    }
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Joinable(*this, "Collider"))
        world->Add(*this);
}

void Collider::OnDisable() {
    if (world_)
        world_->Remove(*this);
}

void Collider::OnDestroy() {
    // The flag spares colliders without ignored pairs the lookup.
    if (hasIgnoredPairs_)
        if (PhysicsWorld* world = engine().Get<PhysicsWorld>())
            world->ForgetIgnoredPairs(*this);
}

} // namespace bf
