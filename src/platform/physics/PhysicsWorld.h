#pragma once
// The physics world of one engine, over Bullet. Add it before building scenes:
//
//     engine.AddSubsystem<PhysicsWorld>(engine);
//
// Each fixed step (0.02 s, after the components' FixedUpdate) it
//   1. pulls transform changes made by gameplay into the world (teleports, moved statics),
//   2. applies MovePosition/MoveRotation,
//   3. steps Bullet with the world locked: no user code runs and nothing may change it,
//   4. writes the bodies' poses to their transforms,
//   5. hands out trigger and collision enter/stay/exit events (see Collider.h).
// Queries (Physics::Raycast...) see transforms as of the start of the current pass of
// FixedUpdate, Update or LateUpdate; call Physics::SyncTransforms() to make a query see a
// collider moved by hand in the same pass.
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Subsystem.h"
#include "platform/physics/ContactReporter.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace bf {

class Collider;
class Component;
class Engine;
class Rigidbody;

class PhysicsWorld final : public Subsystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- Settings (gameplay reaches them through Physics::) ------------------------------
    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    // Kept until either collider is destroyed.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    // Moves every collider and body whose transform changed since the world last looked.
    void SyncTransforms();
    bool locked() const { return locked_; }
    // Colliders in the world, in the order they joined.
    const std::vector<Collider*>& colliders() const { return colliders_; }

    // --- Subsystem -----------------------------------------------------------------------
    void OnFrameBegin() override;
    void OnFixedStep(float dt) override;
    void OnPreUpdate() override;
    void OnPostUpdate() override;
    void OnShutdown() override;

    // --- Internal: the physics module's components and queries ---------------------------
    // The world a component of `kind` joins when enabled, or null with the reason logged:
    // the engine has none, or it is stepping.
    static PhysicsWorld* Joinable(Component& component, const char* kind);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Rebind(Collider& collider);    // shape, centre or trigger flag changed
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Refile(Rigidbody& body);       // kinematic flag changed
    void ForgetIgnoredPairs(Collider& collider);
    void SyncIfStale();
    btDiscreteDynamicsWorld& bullet() { return *dynamics_; }
    // The collider behind a Bullet object (and compound child index), or null.
    Collider* ColliderAt(const btCollisionObject* object, int childIndex) const;
    // Broadphase test of queries: may this object hold a collider the query accepts?
    bool MayMatch(const btCollisionObject* object, uint32_t layerMask, bool hitTriggers) const;
    // Narrow test of contacts: do the layers collide and is the pair not ignored?
    bool MayTouch(const Collider& a, const Collider& b) const;
    // Broadphase test of contacts between two world objects.
    bool MayTouch(const btCollisionObject* a, const btCollisionObject* b) const;

private:
    void Bind(Collider& c);
    void Unbind(Collider& c);
    Rigidbody* OwnerOf(const Collider& c) const;
    void CreateOwnObject(Collider& c);
    void PlaceOwnObject(Collider& c);
    void ReadLocalPose(Collider& c);
    void RebuildCompound(Rigidbody& b);
    void SyncCollider(Collider& c);
    void SyncBody(Rigidbody& b);
    void PlaceBody(Rigidbody& b, Vector3 position, Quaternion rotation);
    void WriteBack(Rigidbody& b);
    void Restamp(Rigidbody& b);
    void PlaceAttachedTriggers(Rigidbody& b);
    void WakeBodiesAround(const btCollisionObject& moved);
    void RefreshFiltering(btCollisionObject* object);
    void RefreshAllFiltering();
    bool LayersCollide(uint32_t layersA, uint32_t layersB) const;
    btCollisionObject* ObjectOf(Collider& c) const;

    Engine& engine_;
    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    ContactReporter contacts_;

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    uint32_t layerCollides_[32];                // bit j of entry i: layers i and j collide
    std::unordered_set<uint64_t> ignoredPairs_; // instance ids, smaller first
    Vector3 gravity_{0, -9.81f, 0};
    bool queriesHitTriggers_ = true;
    bool locked_ = false;
    bool stale_ = true;                         // transforms may have moved since the last sync
};

} // namespace bf
