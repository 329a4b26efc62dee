/*
 * Lets gameplay code configure and push a simulated body whose Bullet object belongs to the
 * physics world. Setters store a value in the component first, and most then call ApplySettings,
 * which returns early while no Bullet body exists and otherwise derives the Bullet state anew from
 * the stored fields. Enabling joins a world and disabling leaves it. Velocity and pose are read
 * from Bullet while the body exists, and from the held velocity or the transform otherwise. Move
 * requests are only recorded here, for the world to apply at its next step.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"

namespace bf {

Rigidbody::Rigidbody() = default;
// Defined here because the header only forward-declares the Bullet types, and unique_ptr needs
// them complete to delete them.
Rigidbody::~Rigidbody() = default;

void Rigidbody::SetMass(float mass) {
    // Written as a negated comparison so that NaN fails too; infinity is caught by isfinite.
    if (!(mass > 0) || !std::isfinite(mass)) {
        spdlog::error("Rigidbody on '{}': mass {} must be a positive number; keeping {}",
                      gameObject().name(), mass, mass_);
        return;
    }
    mass_ = mass;
    ApplySettings();
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    ApplySettings();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_)
        return;
    isKinematic_ = kinematic;
    // Which pairs may touch depends on it, so the world re-files the body.
    if (world_)
        world_->Refile(*this);
}

void Rigidbody::SetDrag(float drag) {
    // Negative drag becomes 0, and so does NaN, because max keeps its first argument when the
    // comparison fails.
    drag_ = std::max(0.0f, drag);
    ApplySettings();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    ApplySettings();
}

void Rigidbody::SetConstraints(uint32_t constraints) {
    constraints_ = constraints & FreezeAll;
    ApplySettings();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    SetConstraints(freeze ? constraints_ | FreezeRotation : constraints_ & ~FreezeRotation);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    detection_ = mode;
    ApplySettings();
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }

Vector3 Rigidbody::velocity() const {
    return body_ ? FromBt(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (isKinematic_)
        return;
    if (!body_) {
        velocity_ = velocity;
        return;
    }
    // Bullet does not filter a velocity set directly, so frozen axes are zeroed here: (3, 4, 5)
    // with Y frozen becomes (3, 0, 5).
    body_->setLinearVelocity(ToBt(velocity) * body_->getLinearFactor());
    body_->activate();
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ ? FromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    if (isKinematic_)
        return;
    if (!body_) {
        angularVelocity_ = velocity;
        return;
    }
    body_->setAngularVelocity(ToBt(velocity) * body_->getAngularFactor());
    body_->activate();
}

Vector3 Rigidbody::position() const {
    if (!body_)
        return transform().position();
    const btTransform& t = body_->getWorldTransform();
    // Bullet's origin is the centre of mass, so the rotated offset is taken off. With the body at
    // (0, 3, 0) and an offset of (0, 1, 0), the object is at (0, 2, 0) unrotated, but at (0, 4, 0)
    // after a half turn about X.
    return FromBt(t.getOrigin() - t.getBasis() * ToBt(centerOfMass_));
}

Quaternion Rigidbody::rotation() const {
    return body_ ? FromBt(body_->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // Without a body the force is dropped, not held as a velocity would be.
    if (!body_ || isKinematic_)
        return;
    btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(f); break;
    // Bullet divides by mass, so multiplying first cancels it: 3 at mass 2 is applied as 6 and
    // accelerates by 3.
    case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: body_->applyCentralImpulse(f * mass_); break;
    }
    body_->activate();
}

void Rigidbody::MovePosition(Vector3 position) { movePosition_ = position; }
void Rigidbody::MoveRotation(Quaternion rotation) { moveRotation_ = glm::normalize(rotation); }

bool Rigidbody::IsSleeping() const {
    return body_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (body_)
        body_->activate(true);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Joinable(*this, "Rigidbody"))
        world->Add(*this);
}

void Rigidbody::OnDisable() {
    if (world_)
        world_->Remove(*this);
}

void Rigidbody::ApplySettings() {
    if (!body_)
        return;
    if (isKinematic_) {
        // Bullet marks a massless body static; a kinematic one must stay in its moving list.
        body_->setMassProps(0, btVector3(0, 0, 0));
        body_->setCollisionFlags((body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                                 ~btCollisionObject::CF_STATIC_OBJECT);
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body_->setCollisionFlags(body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Inertia is stored for unit mass and scales linearly: 0.4 at mass 5 gives 2.
        body_->setMassProps(mass_, ToBt(inertia_ * mass_));
        // Left over from being kinematic, this state would keep the body from ever sleeping. Other
        // states stay, so changing a setting does not itself wake a sleeper.
        if (body_->getActivationState() == DISABLE_DEACTIVATION)
            body_->forceActivationState(ACTIVE_TAG);
    }
    body_->updateInertiaTensor();

    // Without the flag, setting the world's gravity would overwrite the zero given below.
    body_->setFlags(useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(useGravity_ ? ToBt(world_->gravity()) : btVector3(0, 0, 0));

    // Drag d slows by 1 / (1 + d·dt) per step; Bullet scales by (1 - damping)^dt.
    float dt = engine().time().fixedDeltaTime;
    // For d = 1 and dt = 0.02, (1 / 1.02)^50 is about 0.37, so damping is about 0.63; Bullet's
    // 0.37^0.02 then gives back 1 / 1.02 per step.
    auto damping = [dt](float d) {
        return std::clamp(1.0f - std::pow(1.0f / (1.0f + d * dt), 1.0f / dt), 0.0f, 1.0f);
    };
    body_->setDamping(damping(drag_), damping(angularDrag_));

    auto axis = [this](uint32_t flag) { return (constraints_ & flag) ? 0.0f : 1.0f; };
    body_->setLinearFactor({axis(FreezePositionX), axis(FreezePositionY), axis(FreezePositionZ)});
    body_->setAngularFactor({axis(FreezeRotationX), axis(FreezeRotationY), axis(FreezeRotationZ)});
    // Bullet only filters what is added to the velocity; a body frozen while it moves
    // would keep drifting along the frozen axes.
    body_->setLinearVelocity(body_->getLinearVelocity() * body_->getLinearFactor());
    body_->setAngularVelocity(body_->getAngularVelocity() * body_->getAngularFactor());

    // Continuous detection sweeps a sphere a little smaller than the body's thinnest
    // half-width whenever a step moves it farther than that half-width.
    float thinnest = 0;
    if (detection_ == CollisionDetectionMode::Continuous && !solids_.empty()) {
        btVector3 lo, hi;
        body_->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        thinnest = std::min({half.x(), half.y(), half.z()});
    }
    // Zero, kept for discrete or shapeless bodies, turns the sweep off. Bounds of 2 by 0.5 by 1
    // give a threshold of 0.25 and a radius of 0.2.
    body_->setCcdMotionThreshold(thinnest);
    body_->setCcdSweptSphereRadius(thinnest * 0.8f);
    body_->setSleepingThresholds(0.1f, 0.1f);
}

} // namespace bf
