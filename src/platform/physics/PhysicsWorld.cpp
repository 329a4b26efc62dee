/*
 * Keeps a Bullet world in line with the scene: transforms moved by hand are pushed into Bullet, a
 * fixed step runs, and the results are written back and blended between steps for display. A solid
 * collider under a body joins that body's compound, while triggers and colliders without a body
 * get a Bullet object of their own. Transform stamps and the last written pose tell a hand move
 * from the world's own writes. stale_ makes SyncIfStale sync again, and locked_ bars changes while
 * Bullet steps.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>
#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace bf {

namespace {

// What a Bullet object's user pointer holds.
enum ObjectKind { kColliderObject = 1, kBodyObject = 2 };

// The smaller id goes in the high half, so the order of the arguments does not matter: ids 7 and 3
// give (3 << 32) | 7 either way round.
uint64_t PairKey(const Collider& a, const Collider& b) {
    auto ia = static_cast<uint32_t>(a.GetInstanceID()), ib = static_cast<uint32_t>(b.GetInstanceID());
    return ia < ib ? (uint64_t{ia} << 32) | ib : (uint64_t{ib} << 32) | ia;
}

struct BroadphaseFilter final : btOverlapFilterCallback {
    explicit BroadphaseFilter(const PhysicsWorld& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world.MayTouch(static_cast<const btCollisionObject*>(p0->m_clientObject),
                              static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
    const PhysicsWorld& world;
};

// Bullet filters whole objects in its broadphase; the solids of a compound may sit on
// different layers, so each child pair is checked again here.
bool ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
    // Bind stores the collider in the shape's user pointer. A shape without one has nothing to
    // filter by, so the pair passes.
    auto* a = static_cast<const Collider*>(s0->getUserPointer());
    auto* b = static_cast<const Collider*>(s1->getUserPointer());
    if (!a || !b)
        return true;
    PhysicsWorld* world = a->gameObject().engine().Get<PhysicsWorld>();
    return !world || world->MayTouch(*a, *b);
}

// Triggers and static colliders are plain collision objects, for which upcast gives null, so they
// are passed over. Returning true keeps the search going through the rest of the box.
struct WakeCallback final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        if (btRigidBody* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject)))
            if (!body->isStaticOrKinematicObject() && !body->isActive())
                body->activate(true);
        return true;
    }
};

// The pose of the body's transform origin, not of its centre of mass, because the local poses from
// ReadLocalPose are measured from that origin.
btTransform ObjectFrame(const Rigidbody& b) { return ToBt(b.position(), b.rotation()); }

} // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    filter_ = std::make_unique<BroadphaseFilter>(*this);
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                          solver_.get(), configuration_.get());
    dynamics_->setGravity(ToBt(gravity_));
    // Statics sleep and are re-boxed by hand when they move, so hundreds of map boxes
    // cost nothing per step.
    dynamics_->setForceUpdateAllAabbs(false);
    // Without this filter Bullet falls back to its group and mask test, and since objects are
    // added with AllFilter on both sides, layers and ignored pairs would have no effect on whole
    // objects.
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // These two callbacks are Bullet globals shared by every world in the process, which is why
    // ChildShapesMayTouch looks up the world through the collider's engine instead of holding one.
    gCompoundChildShapePairCallback = &ChildShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMayTouch;
    // All bits set: each layer starts out colliding with each other layer.
    std::fill(std::begin(layerCollides_), std::end(layerCollides_), ~0u);
}

// Harmless after an earlier OnShutdown, since both of its loops stop at once on empty lists.
PhysicsWorld::~PhysicsWorld() { OnShutdown(); }

// ---------------------------------------------------------------------------------------
// Settings

void PhysicsWorld::SetGravity(Vector3 gravity) {
    gravity_ = gravity;
    dynamics_->setGravity(ToBt(gravity));
    // Bullet only updates awake bodies; sleeping ones would wake with the old gravity.
    for (Rigidbody* b : bodies_)
        if (b->useGravity_) {
            b->body_->setGravity(ToBt(gravity));
            b->body_->activate();
        }
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The layer is used both as an array index and as a shift count, so anything outside 0..31
    // must stop here.
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        spdlog::error("Physics::IgnoreLayerCollision({}, {}): layers are 0..31", layer1, layer2);
        return;
    }
    // An unchanged setting returns early because the refresh below rebuilds the broadphase proxy
    // of each object in the world.
    if (GetIgnoreLayerCollision(layer1, layer2) == ignore)
        return;
    // Both rows are written so that the table stays symmetric and LayersCollide may read just one
    // side. Ignoring 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
    for (auto [from, to] : {std::pair{layer1, layer2}, std::pair{layer2, layer1}}) {
        if (ignore)
            layerCollides_[from] &= ~(1u << to);
        else
            layerCollides_[from] |= 1u << to;
    }
    // Bullet keeps the pairs it has already accepted, so overlapping objects would go on colliding
    // under the old table.
    RefreshAllFiltering();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31)
        return false;
    return (layerCollides_[layer1] & (1u << layer2)) == 0;
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b)
        return;
    uint64_t key = PairKey(a, b);
    // True when the set really changed; asking twice for the same state leaves the proxies alone.
    bool changed = ignore ? ignoredPairs_.insert(key).second : ignoredPairs_.erase(key) > 0;
    if (!changed)
        return;
    // The flag means the collider may have pairs in the set. Allowing a pair again leaves it on,
    // as others may remain; ForgetIgnoredPairs turns it off.
    if (ignore)
        a.hasIgnoredPairs_ = b.hasIgnoredPairs_ = true;
    // Dropping the proxy drops its pairs; they come back through the filter.
    RefreshFiltering(ObjectOf(a));
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return ignoredPairs_.count(PairKey(a, b)) > 0;
}

// The id may sit in either half of a key, so the whole set is scanned. The partners keep their own
// flags.
void PhysicsWorld::ForgetIgnoredPairs(Collider& collider) {
    auto id = static_cast<uint32_t>(collider.GetInstanceID());
    std::erase_if(ignoredPairs_, [id](uint64_t key) {
        return static_cast<uint32_t>(key >> 32) == id || static_cast<uint32_t>(key) == id;
    });
    collider.hasIgnoredPairs_ = false;
}

// ---------------------------------------------------------------------------------------
// Step

void PhysicsWorld::OnFrameBegin() { stale_ = true; }

void PhysicsWorld::OnFixedStep(float dt) {
    // Hand-made moves must reach the bodies first, or the step would start from old poses and
    // WriteBack would overwrite the moves.
    SyncTransforms();
    for (Rigidbody* b : bodies_) {
        b->movedAtStep_ = false;
        // A move may give just one half of the pose; the other half keeps its present physics
        // value. Both requests are cleared here, so each is applied in one step.
        if (b->movePosition_ || b->moveRotation_) {
            Vector3 p = b->movePosition_.value_or(b->position());
            Quaternion q = b->moveRotation_.value_or(b->rotation());
            b->movePosition_.reset();
            b->moveRotation_.reset();
            if (b->isKinematic_) {
                // Only the target: Bullet turns the difference into the body's velocity.
                b->body_->setWorldTransform(ToBt(p + q * b->centerOfMass_, q));
                // The attached triggers have objects of their own that Bullet does not carry along
                // with the body.
                PlaceAttachedTriggers(*b);
            } else {
                PlaceBody(*b, p, q);
            }
            b->body_->activate();
            b->movedAtStep_ = true;
        }
        // Noted before the step, so a body that falls asleep during it still has its last motion
        // written back by WriteBack.
        b->awakeAtStep_ = b->body_->isActive();
        b->stepVelocity_ = FromBt(b->body_->getLinearVelocity());
        // The start of the blend made in OnPreUpdate; the pose after the step is its end.
        b->previousPosition_ = b->position();
        b->previousRotation_ = b->rotation();
    }

    // From here to the unlock, SyncTransforms and Joinable refuse, so Bullet's object lists and
    // the loop over bodies_ are not changed underneath.
    locked_ = true;
    // Zero substeps makes Bullet advance once by exactly dt. With substeps it would keep a time
    // remainder of its own, beside the engine's fixed clock.
    dynamics_->stepSimulation(dt, 0, dt);
    for (Rigidbody* b : bodies_)
        WriteBack(*b);
    // Contacts are gathered while the world is locked and reported after it is unlocked, so
    // handlers may add, remove or move objects.
    contacts_.Collect(*dispatcher_, *this);
    locked_ = false;

    // The flag is set before the handlers, so a sync they ask for is not skipped, and again after
    // them, because such a sync clears it and the handlers may move things later.
    stale_ = true;
    contacts_.Dispatch();
    stale_ = true;
}

void PhysicsWorld::OnPreUpdate() {
    const TimeState& t = engine_.time();
    // The share of a fixed step that has passed since the last one: time 1.015, fixedTime 1.00 and
    // a step of 0.02 give 0.75. The clamp keeps the blend from running past the newest pose.
    float alpha = std::clamp(static_cast<float>((t.time - t.fixedTime) / t.fixedDeltaTime), 0.0f, 1.0f);
    for (Rigidbody* b : bodies_) {
        if (b->interpolation_ != RigidbodyInterpolation::Interpolate || b->isKinematic_ || !b->awakeAtStep_)
            continue;
        // The blend goes to the transform alone; the Bullet body keeps its true pose.
        b->transform().SetPosition(glm::mix(b->previousPosition_, b->position(), alpha));
        b->transform().SetRotation(glm::slerp(b->previousRotation_, b->rotation(), alpha));
        // Without a new stamp the next SyncBody would take the blended pose for a hand move and
        // set the body back to it.
        Restamp(*b);
    }
    stale_ = true;
}

void PhysicsWorld::OnPostUpdate() { stale_ = true; }

void PhysicsWorld::OnShutdown() {
    contacts_.Clear();
    // Bodies go first. Removing one binds its colliders again as static, and the second loop then
    // takes them out without rebuilding a compound for each.
    while (!bodies_.empty())
        Remove(*bodies_.back());
    while (!colliders_.empty())
        Remove(*colliders_.back());
}

void PhysicsWorld::WriteBack(Rigidbody& b) {
    // A kinematic body changes pose in a step just when a move was requested, so otherwise its
    // transform is left as the game set it. Other bodies count if they were awake when the step
    // began.
    if (!(b.isKinematic_ ? b.movedAtStep_ : b.awakeAtStep_))
        return;
    Transform& t = b.transform();
    Quaternion q = b.rotation();
    t.SetPosition(b.position());
    if (!(q == b.writtenRotation_))
        t.SetRotation(q);
    Restamp(b);
    PlaceAttachedTriggers(b);
}

// The pose is read back from the transform instead of reusing the values written, so rounding
// through a parent does not later look like a hand move.
void PhysicsWorld::Restamp(Rigidbody& b) {
    b.stamp_ = TransformStamp::Of(b.transform());
    b.writtenPosition_ = b.transform().position();
    b.writtenRotation_ = b.transform().rotation();
}

// ---------------------------------------------------------------------------------------
// Following transforms

void PhysicsWorld::SyncIfStale() {
    // Unlike SyncTransforms, a call during the step is quietly skipped instead of logged as an
    // error.
    if (stale_ && !locked_)
        SyncTransforms();
}

void PhysicsWorld::SyncTransforms() {
    if (locked_) {
        spdlog::error("Physics::SyncTransforms called while the world steps; ignored");
        return;
    }
    stale_ = false;
    // Rebinding moves colliders between bodies but never adds or removes any here.
    for (size_t i = 0; i < colliders_.size(); ++i)
        SyncCollider(*colliders_[i]);
    for (Rigidbody* b : bodies_)
        SyncBody(*b);
}

void PhysicsWorld::SyncCollider(Collider& c) {
    // The stamp covers the body's transform as well, since the local pose depends on both.
    TransformStamp stamp = TransformStamp::Of(c.transform(), c.body_ ? &c.body_->transform() : nullptr);
    int layer = c.gameObject().layer();
    if (stamp == c.stamp_ && layer == c.layer_)
        return;
    // The hierarchy may change without changing the owner, for example when an empty parent is put
    // between collider and body. Then the steps below are enough.
    if (!stamp.SameHierarchy(c.stamp_) && OwnerOf(c) != c.body_) {
        Rebind(c); // moved under another body, or out of its own
        return;
    }
    // Nothing to place without a shape. Taking the stamp and layer lets the next sync leave at the
    // first test.
    if (!c.shape_) {
        c.stamp_ = stamp;
        c.layer_ = layer;
        return;
    }
    if (layer != c.layer_) {
        c.layer_ = layer;
        if (c.object_) {
            RefreshFiltering(c.object_.get());
        } else {
            // Rebuilt from all solids, because another one may still be on the old layer. Solids
            // on layers 3 and 5 give 0x28.
            c.body_->layerBits_ = 0;
            for (Collider* s : c.body_->solids_)
                c.body_->layerBits_ |= 1u << s->layer_;
            RefreshFiltering(c.body_->body_.get());
        }
    }
    if (stamp == c.stamp_)
        return;
    c.stamp_ = stamp;
    // The scale is built into the shape by CreateShape, so a new scale needs a new shape.
    if (c.transform().lossyScale() != c.scale_) {
        Rebind(c);
        return;
    }
    if (c.object_) {
        // Bodies are woken around both the old and the new place: those that rested on the
        // collider must fall, and those it now reaches must react. Sleeping bodies would notice
        // neither.
        bool isStatic = !c.body_;
        if (isStatic)
            WakeBodiesAround(*c.object_);
        else
            ReadLocalPose(c);
        PlaceOwnObject(c);
        if (isStatic)
            WakeBodiesAround(*c.object_);
    } else {
        // A solid moved within its body (an animated part): only its place in the compound.
        Rigidbody& b = *c.body_;
        // The body is using the bare shape, which cannot hold an offset. The rebuild finds the new
        // centre of mass and decides again whether a bare shape will do.
        if (b.body_->getCollisionShape() != b.compound_.get()) {
            RebuildCompound(b);
            return;
        }
        // The child is placed relative to the centre of mass, which stays as it was, as does the
        // inertia. An animated part thus moves its shape without shifting the body's balance.
        ReadLocalPose(c);
        b.compound_->updateChildTransform(c.childIndex_, ToBt(c.localPosition_ - b.centerOfMass_, c.localRotation_));
        if (b.body_->getBroadphaseHandle())
            dynamics_->updateSingleAabb(b.body_.get());
    }
}

void PhysicsWorld::SyncBody(Rigidbody& b) {
    TransformStamp stamp = TransformStamp::Of(b.transform());
    if (stamp == b.stamp_)
        return;
    if (b.transform().lossyScale() != b.scale_) {
        b.scale_ = b.transform().lossyScale();
        // A copy, because Rebind takes colliders out of solids_ and triggers_ and puts them back
        // while the loop runs.
        std::vector<Collider*> owned = b.solids_;
        owned.insert(owned.end(), b.triggers_.begin(), b.triggers_.end());
        for (Collider* c : owned)
            Rebind(*c);
    }
    Vector3 p = b.transform().position();
    Quaternion q = b.transform().rotation();
    // Position and rotation are judged apart. With interpolation the transform shows a blended
    // pose, so a half that was not touched must come from physics, or moving a body by hand would
    // also turn it back to the blended rotation.
    bool moved = p != b.writtenPosition_;
    bool turned = !(q == b.writtenRotation_);
    if (moved || turned) {
        Vector3 position = moved ? p : b.position();
        Quaternion rotation = turned ? q : b.rotation();
        PlaceBody(b, position, rotation);
        b.body_->activate(true);
        // The blend starts at the new place, otherwise the object would glide there from where it
        // was.
        b.previousPosition_ = position;
        b.previousRotation_ = rotation;
    }
    Restamp(b);
}

void PhysicsWorld::PlaceBody(Rigidbody& b, Vector3 position, Quaternion rotation) {
    // Bullet's pose is that of the centre of mass. With the centre at (0, 1, 0), no rotation and
    // position (5, 0, 0), the Bullet body goes to (5, 1, 0).
    b.body_->setCenterOfMassTransform(ToBt(position + rotation * b.centerOfMass_, rotation));
    // A placement, not a motion: Bullet gives a kinematic body the velocity that carries it
    // from its interpolation pose to its pose within the next step, which would fling what
    // it lands against.
    b.body_->setInterpolationWorldTransform(b.body_->getWorldTransform());
    if (b.body_->getBroadphaseHandle())
        dynamics_->updateSingleAabb(b.body_.get());
    PlaceAttachedTriggers(b);
}

void PhysicsWorld::PlaceAttachedTriggers(Rigidbody& b) {
    for (Collider* c : b.triggers_)
        PlaceOwnObject(*c);
}

// The 0.05 margin on each side also reaches bodies that rest with a small gap. The test is by box,
// so a near neighbour may be woken without touching.
void PhysicsWorld::WakeBodiesAround(const btCollisionObject& moved) {
    btVector3 lo, hi;
    moved.getCollisionShape()->getAabb(moved.getWorldTransform(), lo, hi);
    btVector3 margin(0.05f, 0.05f, 0.05f);
    WakeCallback wake;
    broadphase_->aabbTest(lo - margin, hi + margin, wake);
}

// ---------------------------------------------------------------------------------------
// Colliders

PhysicsWorld* PhysicsWorld::Joinable(Component& component, const char* kind) {
    PhysicsWorld* world = component.engine().Get<PhysicsWorld>();
    if (!world)
        spdlog::error("{} on '{}' is not simulated: this engine has no PhysicsWorld; add one with "
                      "engine.AddSubsystem<PhysicsWorld>(engine) before building scenes",
                      kind, component.gameObject().name());
    else if (world->locked_)
        spdlog::error("{} on '{}' was enabled while the physics world steps and stays out; enable "
                      "it from FixedUpdate or a contact handler instead", kind, component.gameObject().name());
    // Null tells the caller to stay out; the reason has been logged above.
    return world && !world->locked_ ? world : nullptr;
}

void PhysicsWorld::Add(Collider& c) {
    // Set before Bind, since Rebind leaves a collider without a world alone and Add for bodies
    // looks for colliders by this field.
    c.world_ = this;
    colliders_.push_back(&c);
    Bind(c);
}

// `c` must be in this world, as the result of find goes to erase unchecked.
void PhysicsWorld::Remove(Collider& c) {
    Unbind(c);
    c.world_ = nullptr;
    colliders_.erase(std::find(colliders_.begin(), colliders_.end(), &c));
    // Last: the exits run user code, which may enable the collider again.
    contacts_.Remove(c);
}

// The collider keeps its place in colliders_, which lets SyncTransforms go on by index, and
// contacts_ is not told, so no exits are raised from here.
void PhysicsWorld::Rebind(Collider& c) {
    if (!c.world_)
        return;
    Unbind(c);
    Bind(c);
}

// The search starts at the collider's own object and takes the nearest body that is in this world.
// A body that has left is passed over, and the collider falls to one further up or becomes static.
Rigidbody* PhysicsWorld::OwnerOf(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>(); body && body->world_ == this)
            return body;
    return nullptr;
}

void PhysicsWorld::Bind(Collider& c) {
    c.layer_ = c.gameObject().layer();
    c.body_ = OwnerOf(c);
    c.scale_ = c.transform().lossyScale();
    c.stamp_ = TransformStamp::Of(c.transform(), c.body_ ? &c.body_->transform() : nullptr);
    c.shape_ = c.CreateShape(c.scale_);
    bool solidOnBody = c.body_ && !c.isTrigger_;
    if (c.shape_ && solidOnBody && c.shape_->isConcave()) {
        spdlog::error("MeshCollider on '{}' belongs to the body on '{}' and is left out: triangle "
                      "meshes can only be static; give the body box, sphere or capsule colliders",
                      c.gameObject().name(), c.body_->gameObject().name());
        c.shape_.reset();
    }
    // The collider stays in colliders_ without body or object. Its stamp is kept, so SyncCollider
    // tries again when it is moved under another body.
    if (!c.shape_) {
        c.body_ = nullptr;
        return;
    }
    c.shape_->setUserPointer(&c);
    if (c.body_)
        ReadLocalPose(c);
    // A body's triggers stay out of the compound because the no-response flag belongs to a whole
    // Bullet object and would make the solids pass through things too.
    if (solidOnBody) {
        c.body_->solids_.push_back(&c);
        RebuildCompound(*c.body_);
    } else {
        CreateOwnObject(c);
        if (c.body_)
            c.body_->triggers_.push_back(&c);
    }
}

void PhysicsWorld::Unbind(Collider& c) {
    if (c.object_) {
        // Done while the object still has its shape and place, as the box to search comes from
        // them.
        if (!c.body_)
            WakeBodiesAround(*c.object_);
        dynamics_->removeCollisionObject(c.object_.get());
        c.object_.reset();
        if (c.body_)
            std::erase(c.body_->triggers_, &c);
    } else if (c.body_) {
        // The compound must let go of the shape before the shape dies.
        std::erase(c.body_->solids_, &c);
        RebuildCompound(*c.body_);
    }
    // The shape goes last: the object or compound released above was still pointing at it.
    c.shape_.reset();
    c.body_ = nullptr;
    c.childIndex_ = -1;
}

void PhysicsWorld::CreateOwnObject(Collider& c) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape_.get());
    object->setUserIndex(kColliderObject);
    object->setUserPointer(&c);
    int flags = c.body_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger_)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    c.object_ = std::move(object);
    // The pose must be set before the object is added, because Bullet computes its first box then.
    // There is no broadphase handle yet, so no box is updated here.
    PlaceOwnObject(c);
    dynamics_->addCollisionObject(c.object_.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    // Statics sleep: Bullet then skips them against sleeping bodies and their boxes.
    c.object_->forceActivationState(c.body_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (!c.body_)
        WakeBodiesAround(*c.object_);
}

void PhysicsWorld::PlaceOwnObject(Collider& c) {
    // An attached trigger follows the physics pose of its body, not the transform, which may show
    // an interpolated one.
    btTransform pose = c.body_ ? ObjectFrame(*c.body_) * ToBt(c.localPosition_, c.localRotation_)
                               : ToBt(c.transform().TransformPoint(c.center_), c.transform().rotation());
    c.object_->setWorldTransform(pose);
    c.object_->setInterpolationWorldTransform(pose);
    if (c.object_->getBroadphaseHandle())
        dynamics_->updateSingleAabb(c.object_.get());
}

// Both poses come from the transforms, so a blended body pose cancels out. The offset is a world
// distance turned into the body's axes, with scale included: a body at (10, 0, 0) without rotation
// and a collider centre at (10, 2, 0) give (0, 2, 0).
void PhysicsWorld::ReadLocalPose(Collider& c) {
    const Transform& body = c.body_->transform();
    Quaternion inverse = Quat::Inverse(body.rotation());
    c.localPosition_ = inverse * (c.transform().TransformPoint(c.center_) - body.position());
    c.localRotation_ = glm::normalize(inverse * c.transform().rotation());
}

// Null for a collider whose shape was left out; RefreshFiltering accepts that.
btCollisionObject* PhysicsWorld::ObjectOf(Collider& c) const {
    if (c.object_)
        return c.object_.get();
    return c.body_ ? c.body_->body_.get() : nullptr;
}

// ---------------------------------------------------------------------------------------
// Bodies

void PhysicsWorld::Add(Rigidbody& b) {
    // Set first, since OwnerOf accepts just bodies of this world and the loop below relies on it.
    b.world_ = this;
    bodies_.push_back(&b);
    // An empty compound gives the Bullet body a shape until the rebuild below puts the real one
    // in.
    b.compound_ = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, b.compound_.get());
    b.body_ = std::make_unique<btRigidBody>(info);
    b.body_->setUserIndex(kBodyObject);
    b.body_->setUserPointer(&b);
    b.body_->setCenterOfMassTransform(ToBt(b.transform().position(), b.transform().rotation()));
    b.scale_ = b.transform().lossyScale();
    // Colliders below that were static, or belonged to a body further up, are now ours.
    for (Collider* c : b.gameObject().GetComponentsInChildren<Collider>())
        if (c->world_ == this && c->body_ != &b && OwnerOf(*c) == &b)
            Rebind(*c);
    // Needed also when no collider was rebound, because it applies the settings and sets mass data
    // before the body enters the world.
    RebuildCompound(b);
    dynamics_->addRigidBody(b.body_.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    // Remove saved these velocities, so a body that leaves and returns goes on moving. The factors
    // still the frozen axes: (1, 0, 1) turns (2, 3, 4) into (2, 0, 4).
    b.body_->setLinearVelocity(ToBt(b.velocity_) * b.body_->getLinearFactor());
    b.body_->setAngularVelocity(ToBt(b.angularVelocity_) * b.body_->getAngularFactor());
    Restamp(b);
    b.previousPosition_ = b.writtenPosition_;
    b.previousRotation_ = b.writtenRotation_;
}

void PhysicsWorld::Remove(Rigidbody& b) {
    // Copied now, since both lists are cleared before the colliders are bound again. Unbind is not
    // used because it would rebuild the dying compound once for each solid.
    std::vector<Collider*> owned = b.solids_;
    owned.insert(owned.end(), b.triggers_.begin(), b.triggers_.end());
    for (Collider* c : b.triggers_) {
        dynamics_->removeCollisionObject(c->object_.get());
        c->object_.reset();
    }
    b.velocity_ = FromBt(b.body_->getLinearVelocity());
    b.angularVelocity_ = FromBt(b.body_->getAngularVelocity());
    // Whatever leaned on the body must wake while its box is still known.
    WakeBodiesAround(*b.body_);
    dynamics_->removeRigidBody(b.body_.get());
    b.body_.reset();
    b.compound_.reset();
    b.solids_.clear();
    b.triggers_.clear();
    // Must come before the Bind calls below, or OwnerOf would find this body again.
    b.world_ = nullptr;
    std::erase(bodies_, &b);
    for (Collider* c : owned) {
        c->shape_.reset();
        c->body_ = nullptr;
        c->childIndex_ = -1;
    }
    // Static now, or part of a body further up.
    for (Collider* c : owned)
        Bind(*c);
}

// Bullet files a body by its static and kinematic flags when it is added, so changed flags take
// effect through removal and adding. Its pairs also go through the filter anew.
void PhysicsWorld::Refile(Rigidbody& b) {
    dynamics_->removeRigidBody(b.body_.get());
    b.ApplySettings();
    dynamics_->addRigidBody(b.body_.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    b.body_->activate(true);
}

// The pose is read with the old centre of mass and placed again at the end with the new one, so
// the transform origin stays put when the centre shifts.
void PhysicsWorld::RebuildCompound(Rigidbody& b) {
    // The body's mass spreads over its solids by the volume of their boxes; the centre of
    // mass is where the Bullet body sits, and the inertia sums the parts (diagonal only).
    Vector3 position = b.position();
    Quaternion rotation = b.rotation();
    const size_t n = b.solids_.size();
    std::vector<float> volumes(n);
    float total = 0;
    Vector3 com{0, 0, 0};
    for (size_t i = 0; i < n; ++i) {
        Collider& c = *b.solids_[i];
        ReadLocalPose(c);
        btVector3 lo, hi;
        // The box is taken in the shape's own axes, so turning a part within the body does not
        // change its weight.
        c.shape_->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 size = hi - lo;
        volumes[i] = size.x() * size.y() * size.z();
        total += volumes[i];
        // The centre is a mean weighted by volume: volumes 1 and 3 at x = 0 and x = 4 give (0 +
        // 12) / 4 = 3. Without any volume it stays at the origin and the inertia stays zero.
        com += volumes[i] * c.localPosition_;
    }
    if (total > 0)
        com /= total;

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(n));
    Vector3 inertia{0, 0, 0};
    b.layerBits_ = 0;
    for (size_t i = 0; i < n; ++i) {
        Collider& c = *b.solids_[i];
        compound->addChildShape(ToBt(c.localPosition_ - com, c.localRotation_), c.shape_.get());
        // Children follow the order of solids_, which ColliderAt relies on to turn a child index
        // into a collider.
        c.childIndex_ = static_cast<int>(i);
        b.layerBits_ |= 1u << c.layer_;
        if (total <= 0)
            continue;
        // The shares add up to 1, so the summed inertia is that of a body of unit mass.
        float share = volumes[i] / total;
        btVector3 own;
        c.shape_->calculateLocalInertia(share, own);
        btMatrix3x3 r(ToBt(c.localRotation_));
        Vector3 d = c.localPosition_ - com;
        // Each part's own inertia is turned into the body's axes, then its distance from the
        // centre is added. A share of 0.5 at d = (0, 2, 0) adds 2 about x and z and 0 about y.
        for (int k = 0; k < 3; ++k) {
            float turned = 0;
            for (int j = 0; j < 3; ++j)
                turned += r[k][j] * r[k][j] * own[j];
            inertia[k] += turned + share * (glm::dot(d, d) - d[k] * d[k]);
        }
    }

    // A lone solid in the body's own axes is used as is: Bullet only sweeps convex bodies
    // for continuous detection, and a bare shape is cheaper to collide.
    bool bare = n == 1 && std::abs(b.solids_[0]->localRotation_.w) > 1.0f - 1e-6f;
    // A lone solid with volume is itself the centre of mass, so its shape needs no offset. The
    // compound is kept even then, as comparing it with the body's shape tells which one is in use.
    b.body_->setCollisionShape(bare ? b.solids_[0]->shape_.get() : compound.get());
    // Cached pair algorithms index the old compound's children; drop them.
    if (b.body_->getBroadphaseHandle())
        dynamics_->getPairCache()->cleanProxyFromPairs(b.body_->getBroadphaseHandle(), dispatcher_.get());
    // The old compound dies here, after the body has been given its new shape and the cached pairs
    // are gone.
    b.compound_ = std::move(compound);
    b.centerOfMass_ = com;
    b.inertia_ = inertia;
    b.ApplySettings();
    PlaceBody(b, position, rotation);
    b.body_->activate(true);
}

// ---------------------------------------------------------------------------------------
// Filtering

void PhysicsWorld::RefreshFiltering(btCollisionObject* object) {
    // An object outside the broadphase has no pairs to drop and is filtered when it is added.
    if (object && object->getBroadphaseHandle())
        dynamics_->refreshBroadphaseProxy(object);
}

void PhysicsWorld::RefreshAllFiltering() {
    btCollisionObjectArray& objects = dynamics_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        RefreshFiltering(objects[i]);
}

bool PhysicsWorld::LayersCollide(uint32_t layersA, uint32_t layersB) const {
    // Each round takes the lowest set bit and clears it: 0b1010 checks rows 1 and 3. An empty mask
    // gives false, so a body without solids touches nothing.
    for (uint32_t bits = layersA; bits; bits &= bits - 1)
        if (layerCollides_[std::countr_zero(bits)] & layersB)
            return true;
    return false;
}

Collider* PhysicsWorld::ColliderAt(const btCollisionObject* object, int childIndex) const {
    switch (object->getUserIndex()) {
    case kColliderObject: return static_cast<Collider*>(object->getUserPointer());
    case kBodyObject: {
        auto* b = static_cast<Rigidbody*>(object->getUserPointer());
        if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->solids_.size())
            return b->solids_[static_cast<size_t>(childIndex)];
        // Without a usable child index the answer is clear just for a lone solid, as with a bare
        // shape; otherwise it is null.
        return b->solids_.size() == 1 ? b->solids_[0] : nullptr;
    }
    default: return nullptr;
    }
}

// For a body this is a coarse test: one solid on a wanted layer lets the whole body through, so a
// hit solid needs its own layer check. Triggers are not asked about, since a body's triggers have
// their own objects.
bool PhysicsWorld::MayMatch(const btCollisionObject* object, uint32_t layerMask, bool hitTriggers) const {
    switch (object->getUserIndex()) {
    case kColliderObject: {
        auto* c = static_cast<const Collider*>(object->getUserPointer());
        return (layerMask & (1u << c->layer_)) && (hitTriggers || !c->isTrigger_);
    }
    case kBodyObject: return (layerMask & static_cast<const Rigidbody*>(object->getUserPointer())->layerBits_) != 0;
    default: return false;
    }
}

bool PhysicsWorld::MayTouch(const Collider& a, const Collider& b) const {
    return LayersCollide(1u << a.layer_, 1u << b.layer_) && !GetIgnoreCollision(a, b);
}

bool PhysicsWorld::MayTouch(const btCollisionObject* o0, const btCollisionObject* o1) const {
    struct Side {
        const Rigidbody* body = nullptr;
        const Collider* collider = nullptr;
        bool trigger = false;
        uint32_t layers = 0;
    };
    auto side = [](const btCollisionObject* o) {
        Side s;
        if (o->getUserIndex() == kColliderObject) {
            s.collider = static_cast<const Collider*>(o->getUserPointer());
            s.body = s.collider->body_;
            s.trigger = s.collider->isTrigger_;
            s.layers = 1u << s.collider->layer_;
        } else if (o->getUserIndex() == kBodyObject) {
            s.body = static_cast<const Rigidbody*>(o->getUserPointer());
            s.layers = s.body->layerBits_;
            // The child callback filters compounds; a bare shape is filtered here.
            if (s.body->body_->getCollisionShape() != s.body->compound_.get())
                s.collider = s.body->solids_[0];
        }
        return s;
    };
    Side a = side(o0), b = side(o1);
    // Parts of one body do not collide with each other, nor do its triggers report its own solids.
    if (a.body && a.body == b.body)
        return false;
    // A trigger pair needs a body on at least one side, of whatever kind, while two solids need a
    // dynamic one, because nothing else could be pushed apart.
    if (a.trigger || b.trigger) {
        if (!a.body && !b.body)
            return false;
    } else if (!(a.body && a.body->dynamic()) && !(b.body && b.body->dynamic())) {
        return false;
    }
    if (!LayersCollide(a.layers, b.layers))
        return false;
    // A compound side has no single collider here, so ignored pairs pass and ChildShapesMayTouch
    // turns down the child pairs.
    return !(a.collider && b.collider && GetIgnoreCollision(*a.collider, *b.collider));
}

} // namespace bf
