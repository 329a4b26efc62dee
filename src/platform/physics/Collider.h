#pragma once
// Base of every collision shape component. A collider joins the physics world while it is
// enabled on an active object and leaves it (with trigger and collision exits for the
// colliders it touched) when disabled, deactivated or destroyed.
//
// Ownership: a collider belongs to the Rigidbody on its own object or its nearest
// ancestor; solid colliders of one body form a compound and never touch each other.
// Without a body a collider is static; moving its transform moves it.
//
// Contacts need a Rigidbody on at least one side: trigger events come when either side has
// a body (a kinematic one is enough), collision events when either side has a
// non-kinematic body. They are delivered after each physics step to every component of
// each collider's object and, when the collider sits below its body, of the body's object
// too. Components receive them even while disabled, so a contact can re-enable one.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/TransformStamp.h"

class btCollisionObject;
class btCollisionShape;

namespace bf {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // A trigger reports overlaps (OnTrigger...) and pushes nothing. Switching it at runtime
    // ends the pair's collision and starts a trigger overlap at the next step, or back.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape in the object's local space (scaled with the object).
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const { return body_; }
    // World-space box around the shape as the physics world sees it; an empty box at the
    // object's position while the collider is not in the world.
    Bounds bounds() const;

    // Appends the shape's surface in world space, as triangles (3 indices each) into
    // `vertices`. The navigation mesh builds from these.
    virtual void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const = 0;

protected:
    // The Bullet shape for a world scale, centred on the collider's origin (the world
    // applies `center`). Null when the collider has nothing to collide with.
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const = 0;
    // Subclasses call this after changing their shape parameters.
    void ShapeChanged();
    // Appends a capsule of `radius` whose sphere centres lie `halfSegment` either side of
    // `center` along local `axis` (0 x, 1 y, 2 z); a sphere when halfSegment is 0.
    void AppendCapsuleTriangles(float radius, float halfSegment, int axis,
                                std::vector<Vector3>& vertices, std::vector<int>& indices) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class ContactReporter;

    bool isTrigger_ = false;
    Vector3 center_{0, 0, 0};

    // State of the collider in its world, owned by PhysicsWorld.
    PhysicsWorld* world_ = nullptr;               // set while registered
    Rigidbody* body_ = nullptr;                   // owner body, or null when static
    std::unique_ptr<btCollisionShape> shape_;     // null when the world refused the shape
    std::unique_ptr<btCollisionObject> object_;   // own object: static solids and triggers
    int childIndex_ = -1;                         // place in body_'s compound (solids on a body)
    int layer_ = 0;                               // the object's layer as the world filters it
    Vector3 scale_{1, 1, 1};                      // world scale the shape was built for
    Vector3 localPosition_{0, 0, 0};              // shape pose in the body object's frame
    Quaternion localRotation_{1, 0, 0, 0};
    TransformStamp stamp_;                        // pose the world last read
    bool hasIgnoredPairs_ = false;                // appears in Physics::IgnoreCollision pairs
};

} // namespace bf
