#pragma once
// A simulated body. While enabled on an active object it owns the solid colliders of its
// object and of descendants without a nearer body, as one compound shape. After each
// physics step it writes its pose to the transform; a gameplay write to the transform
// teleports it (position and rotation separately, so turning a body by its transform
// leaves its simulated position alone). Destroying or disabling the component removes
// the body and its colliders turn static (or join a body further up).
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/TransformStamp.h"

class btCompoundShape;
class btRigidBody;

namespace bf {

class Collider;
class PhysicsWorld;

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // --- Settings ------------------------------------------------------------------------
    float mass() const { return mass_; }
    void SetMass(float mass);                         // kg, > 0
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Kinematic bodies are moved by MovePosition/MoveRotation or their transform and push
    // dynamic bodies without being pushed back.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    float drag() const { return drag_; }              // linear slow-down per second, >= 0
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    uint32_t constraints() const { return constraints_; } // RigidbodyConstraints flags
    void SetConstraints(uint32_t constraints);
    bool freezeRotation() const { return (constraints_ & FreezeRotation) == FreezeRotation; }
    void SetFreezeRotation(bool freeze);
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation mode);

    // --- Motion --------------------------------------------------------------------------
    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);               // ignored on kinematic bodies
    Vector3 angularVelocity() const;                  // radians per second, world axes
    void SetAngularVelocity(Vector3 velocity);
    // Pose of the body's object as the simulation holds it.
    Vector3 position() const;
    Quaternion rotation() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // At the next physics step: a kinematic body travels there during the step (and
    // pushes what it meets); a dynamic one is placed there.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    bool IsSleeping() const;
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class ContactReporter;

    // Pushes the settings into the Bullet body (mass properties, damping, axes, CCD).
    void ApplySettings();
    bool dynamic() const { return !isKinematic_; }

    float mass_ = 1.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    uint32_t constraints_ = RigidbodyConstraintsNone;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    Vector3 velocity_{0, 0, 0};        // held until the body exists
    Vector3 angularVelocity_{0, 0, 0};
    std::optional<Vector3> movePosition_;
    std::optional<Quaternion> moveRotation_;

    // State in the world, owned by PhysicsWorld.
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> solids_;      // compound children, in child order
    std::vector<Collider*> triggers_;    // attached triggers, each its own object
    uint32_t layerBits_ = 0;             // layers of the solids
    Vector3 centerOfMass_{0, 0, 0};      // in the object's frame; the Bullet body sits here
    Vector3 inertia_{0, 0, 0};           // principal inertia at unit mass
    TransformStamp stamp_;
    Vector3 scale_{1, 1, 1};
    Vector3 writtenPosition_{0, 0, 0};   // what the world last wrote to (or read from) the transform
    Quaternion writtenRotation_{1, 0, 0, 0};
    Vector3 previousPosition_{0, 0, 0};  // pose before the last step, for interpolation
    Quaternion previousRotation_{1, 0, 0, 0};
    Vector3 stepVelocity_{0, 0, 0};      // velocity as the step began
    bool awakeAtStep_ = false;
    bool movedAtStep_ = false;
};

} // namespace bf
