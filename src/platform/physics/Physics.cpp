/*
 * Answers ray, sweep and overlap queries and passes settings on to the current engine's physics
 * world. Queries reach the world through World(), which first brings stale transforms up to date.
 * A QueryFilter picks the colliders, a Bullet callback turns raw results into hits, and these go
 * either to one closest hit or to a HitList sorted by distance. Without a world, queries find
 * nothing and settings fall back to fixed answers.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace bf {

namespace {

// Keeps the end point of a query finite even when maxDistance is infinite.
constexpr float kMaxQueryDistance = 1e5f;

// Gives the current world, synced so that a query sees transforms moved since the last step. The
// error is logged once per process, since `told` is static, so a query in every frame does not
// flood the log.
PhysicsWorld* World() {
    PhysicsWorld* world = Engine::Current().Get<PhysicsWorld>();
    if (!world) {
        static bool told = false;
        if (!told)
            spdlog::error("Physics: this engine has no PhysicsWorld, so queries find nothing and "
                          "settings are dropped; add one with engine.AddSubsystem<PhysicsWorld>(engine)");
        told = true;
        return nullptr;
    }
    world->SyncIfStale();
    return world;
}

// -5 becomes 0 and 1e9 becomes 100000. Callers take 0 as a query that goes nowhere.
float Reach(float maxDistance) { return std::clamp(maxDistance, 0.0f, kMaxQueryDistance); }

// Which colliders a query reports.
struct QueryFilter {
    // Held by reference, so a filter must not outlive the world; the ones here last for a single
    // query.
    const PhysicsWorld& world;
    uint32_t layerMask;
    bool triggers;

    // UseGlobal takes the world's setting at the time of the query.
    QueryFilter(const PhysicsWorld& w, uint32_t mask, QueryTriggerInteraction q)
        : world(w), layerMask(mask),
          triggers(q == QueryTriggerInteraction::Collide ||
                   (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers())) {}

    // A first test on the whole object, before any shape is tested. Accept then judges the very
    // collider hit, since the children of one compound can sit on different layers.
    bool MayMatch(const btBroadphaseProxy* proxy) const {
        return world.MayMatch(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, triggers);
    }
    // Compound children come with their index; other shapes ignore it.
    Collider* Accept(const btCollisionObject* object, int child) const {
        Collider* c = world.ColliderAt(object, child);
        // The mask holds one bit per layer: layer 3 passes when bit value 8 is set.
        if (!c || !(layerMask & (1u << c->gameObject().layer())) || (c->isTrigger() && !triggers))
            return nullptr;
        return c;
    }
};

// Bullet reports the child of a compound in m_triangleIndex. A plain convex shape comes without
// this info, hence -1.
int ChildOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Bullet gives some normals in the object's frame; those are turned by its rotation to match the
// others.
Vector3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorldSpace) {
    btVector3 n = inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
    return Vec3::Normalized(FromBt(n));
}

// Hits kept nearest first, one per collider, in a caller's fixed buffer or a vector.
class HitList {
public:
    explicit HitList(std::span<RaycastHit> fixed) : fixed_(fixed) {}
    // The vector must be empty at the start: count_ begins at 0 and has to stay equal to its size.
    explicit HitList(std::vector<RaycastHit>& grow) : grow_(&grow) {}

    int count() const { return count_; }
    bool Contains(const Collider* c) const {
        for (int i = 0; i < count_; ++i)
            if (At(i).collider.Get() == c)
                return true;
        return false;
    }
    // Inserts in order of distance: 3 put into 2, 5 moves the 5 up and gives 2, 3, 5. A second hit
    // on the same collider counts only if it is nearer, and then replaces the first.
    void Insert(RaycastHit hit) {
        for (int i = 0; i < count_; ++i)
            if (At(i).collider.Get() == hit.collider.Get()) {
                if (hit.distance >= At(i).distance)
                    return;
                // The old entry goes first, so the nearer hit can find its new place below and the
                // collider is not listed twice.
                Erase(i);
                break;
            }
        if (!grow_ && count_ == static_cast<int>(fixed_.size())) {
            // A full buffer takes only hits nearer than its last. The test for 0 comes first
            // because a buffer of size zero has no last entry to compare with.
            if (count_ == 0 || hit.distance >= At(count_ - 1).distance)
                return;
            --count_; // the farthest makes room
        }
        // The vector needs its new slot before entries are shifted into it.
        if (grow_)
            grow_->emplace_back();
        int i = count_++;
        // Strictly greater, so hits at equal distance keep the order they arrived in.
        for (; i > 0 && At(i - 1).distance > hit.distance; --i)
            At(i) = std::move(At(i - 1));
        At(i) = std::move(hit);
    }

private:
    RaycastHit& At(int i) { return grow_ ? (*grow_)[static_cast<size_t>(i)] : fixed_[static_cast<size_t>(i)]; }
    const RaycastHit& At(int i) const {
        return grow_ ? (*grow_)[static_cast<size_t>(i)] : fixed_[static_cast<size_t>(i)];
    }
    // Closes the gap and shortens the vector too, which keeps its size equal to count_.
    void Erase(int i) {
        for (; i + 1 < count_; ++i)
            At(i) = std::move(At(i + 1));
        --count_;
        if (grow_)
            grow_->pop_back();
    }

    std::span<RaycastHit> fixed_;
    std::vector<RaycastHit>* grow_ = nullptr;
    int count_ = 0;
};

// Rays: the closest hit, or every hit into a list.
struct RayQuery final : btCollisionWorld::RayResultCallback {
    // Callers set exactly one of `closest` and `all`; addSingleResult picks its mode by which one
    // is there.
    RayQuery(const QueryFilter& f, Vector3 from, Vector3 dir, float length, RaycastHit* closest, HitList* all)
        : filter(f), origin(from), direction(dir), reach(length), best(closest), list(all) {
        // Triangle meshes are one-sided, as their faces' winding says.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayMatch(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = filter.Accept(r.m_collisionObject, ChildOf(r.m_localShapeInfo));
        // The returned fraction tells Bullet how far it still needs to look. A rejected hit
        // returns it unchanged, so a filtered collider does not hide what lies behind it.
        if (!c || (best && r.m_hitFraction >= m_closestHitFraction))
            return m_closestHitFraction;
        RaycastHit hit;
        hit.collider = c;
        hit.distance = r.m_hitFraction * reach;
        // The direction has unit length, so a fraction of 0.25 over a reach of 40 is a point 10
        // units along.
        hit.point = origin + direction * hit.distance;
        hit.normal = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        if (list) {
            list->Insert(std::move(hit));
            // The fraction stays at its starting value of 1 in list mode, so farther hits are
            // still reported.
            return m_closestHitFraction;
        }
        *best = std::move(hit);
        // hasHit() tests this pointer, and Ray returns its answer. List mode leaves it null;
        // RaycastAll ignores the result and reads the list.
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }
    const QueryFilter& filter;
    Vector3 origin, direction;
    float reach;
    RaycastHit* best;
    HitList* list;
};

// Colliders overlapping a shape at a pose, handed to `found`.
template <class Found>
struct OverlapQuery final : btCollisionWorld::ContactResultCallback {
    OverlapQuery(const QueryFilter& f, const btCollisionObject& p, Found fn) : filter(f), probe(p), found(fn) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayMatch(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Some algorithms report points up to 0.02 apart; an overlap must really touch.
        if (cp.getDistance() > 0)
            return 0;
        // Bullet may pass the probe as either of the two objects, so the collider and its child
        // index are taken from the other side.
        bool probeFirst = w0->getCollisionObject() == &probe;
        if (Collider* c = filter.Accept(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                        probeFirst ? index1 : index0))
            found(c);
        return 0;
    }
    const QueryFilter& filter;
    const btCollisionObject& probe;
    Found found;
};

// The probe lives on the stack and is never added to the world; the caller owns the shape. `found`
// can be called several times for one collider, once per contact point, so callers must cope with
// repeats.
template <class Found>
void Overlap(PhysicsWorld& world, const QueryFilter& filter, btCollisionShape& shape, const btTransform& pose,
             Found found) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapQuery<Found> query(filter, probe, found);
    world.bullet().contactTest(&probe, query);
}

// Sweeps: the closest new hit, or every hit into a list. Colliders the shape starts in
// are skipped here; the callers decide whether to report them.
struct SweepQuery final : btCollisionWorld::ConvexResultCallback {
    SweepQuery(const QueryFilter& f, float length, RaycastHit* closest, HitList* all,
               const std::vector<Collider*>& startInside)
        : filter(f), reach(length), best(closest), list(all), inside(startInside) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayMatch(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = filter.Accept(r.m_hitCollisionObject, ChildOf(r.m_localShapeInfo));
        if (!c || (best && r.m_hitFraction >= m_closestHitFraction))
            return m_closestHitFraction;
        // Both tests leave out what the shape started in: list mode has it in the list already,
        // closest mode has it in `inside`.
        if ((list && list->Contains(c)) || std::count(inside.begin(), inside.end(), c))
            return m_closestHitFraction;
        RaycastHit hit;
        hit.collider = c;
        hit.distance = r.m_hitFraction * reach;
        // Despite its name, Bullet gives this point in world space for sweeps, so it needs no
        // transform.
        hit.point = FromBt(r.m_hitPointLocal);
        hit.normal = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        if (list) {
            list->Insert(std::move(hit));
            return m_closestHitFraction;
        }
        *best = std::move(hit);
        // Shortens the rest of the search, and is also what Sweep reads to tell whether anything
        // was hit.
        m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }
    const QueryFilter& filter;
    float reach;
    RaycastHit* best;
    HitList* list;
    const std::vector<Collider*>& inside;
};

// A capsule from point1 to point2, or a sphere when they meet, with its pose.
struct CastShape {
    btSphereShape sphere;
    btCapsuleShape capsule;
    // Points at one of the two members above, so a copy of this struct would point into its
    // source. Sweep therefore takes it by reference.
    btConvexShape* shape;
    btTransform pose;

    CastShape(Vector3 point1, Vector3 point2, float radius)
        : sphere(std::max(radius, 1e-4f)),
          capsule(std::max(radius, 1e-4f), Vec3::Distance(point1, point2)) {
        Vector3 axis = point2 - point1;
        Vector3 mid = (point1 + point2) * 0.5f;
        // Points this close give no usable axis to turn towards, so the sphere stands in.
        if (Vec3::Magnitude(axis) < 1e-5f) {
            shape = &sphere;
            pose = ToBt(mid, Quat::identity);
        } else {
            shape = &capsule;
            // Bullet's plain capsule lies along y, so the rotation takes up to the wanted axis.
            pose = ToBt(mid, Quat::FromToRotation(Vec3::up, axis));
        }
    }
};

// A ray into `closest`, or into `all`.
bool Ray(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers,
         RaycastHit* closest, HitList* all) {
    PhysicsWorld* world = World();
    Vector3 dir = Vec3::Normalized(direction);
    float reach = Reach(maxDistance);
    // A direction that normalizes to zero, or a reach of 0, leaves no ray to test; `closest` is
    // then untouched.
    if (!world || dir == Vec3::zero || reach <= 0)
        return false;
    QueryFilter filter(*world, layerMask, triggers);
    RayQuery query(filter, origin, dir, reach, closest, all);
    world->bullet().rayTest(ToBt(origin), ToBt(origin + dir * reach), query);
    return query.hasHit();
}

// A sweep into `closest` (returns 1 on a hit), or into the `all` buffer (returns the count).
int Sweep(const CastShape& cast, Vector3 direction, float maxDistance, uint32_t layerMask,
          QueryTriggerInteraction triggers, RaycastHit* closest, std::span<RaycastHit> all) {
    PhysicsWorld* world = World();
    Vector3 dir = Vec3::Normalized(direction);
    // An empty result buffer could not hold any hit, so the work is skipped.
    if (!world || dir == Vec3::zero || (!closest && all.empty()))
        return 0;
    float reach = Reach(maxDistance);
    QueryFilter filter(*world, layerMask, triggers);
    HitList hits(all);
    // What the shape starts in: the closest sweep skips it, the others report it at 0.
    std::vector<Collider*> inside;
    // Must run before the sweep, which relies on `inside` and `hits` to know the colliders the
    // shape starts in.
    Overlap(*world, filter, *cast.shape, cast.pose, [&](Collider* c) {
        if (closest) {
            inside.push_back(c);
            return;
        }
        RaycastHit hit;
        hit.collider = c;
        // A shape that starts inside has no entry face, so the normal simply points back against
        // the motion.
        hit.normal = -dir;
        hits.Insert(std::move(hit));
    });
    // With a reach of 0 only the starting overlaps are left: the list still reports them, while
    // the closest form finds nothing.
    if (reach > 0) {
        btTransform to = cast.pose;
        // Only the origin moves; the shape keeps its rotation along the whole sweep.
        to.setOrigin(cast.pose.getOrigin() + ToBt(dir * reach));
        SweepQuery query(filter, reach, closest, closest ? nullptr : &hits, inside);
        world->bullet().convexSweepTest(cast.shape, cast.pose, to, query);
        // The fraction starts at 1 and is lowered only by an accepted hit, so below 1 means
        // `closest` was filled.
        if (closest)
            return query.m_closestHitFraction < 1.0f ? 1 : 0;
    }
    return closest ? 0 : hits.count();
}

// Shared by both sphere overlaps. A negative radius finds nothing, while 0 is raised to a tiny
// sphere and so acts as a point test.
template <class Found>
void OverlapSphereInto(Vector3 position, float radius, uint32_t layerMask, QueryTriggerInteraction triggers,
                       Found found) {
    PhysicsWorld* world = World();
    if (!world || radius < 0)
        return;
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The temporary filter lives until this whole call ends, which is long enough for the query
    // that refers to it.
    Overlap(*world, QueryFilter(*world, layerMask, triggers), sphere, ToBt(position, Quat::identity), found);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Settings

Vector3 Physics::gravity() {
    PhysicsWorld* world = World();
    return world ? world->gravity() : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(Vector3 gravity) {
    if (PhysicsWorld* world = World())
        world->SetGravity(gravity);
}

bool Physics::queriesHitTriggers() {
    PhysicsWorld* world = World();
    // Without a world the answer is true, as the leading test decides it.
    return !world || world->queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* world = World())
        world->SetQueriesHitTriggers(hit);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (PhysicsWorld* world = World())
        world->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsWorld* world = World();
    return world && world->GetIgnoreLayerCollision(layer1, layer2);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b) {
        spdlog::error("Physics::IgnoreCollision: both colliders must exist");
        return;
    }
    if (PhysicsWorld* world = World())
        world->IgnoreCollision(*a, *b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    PhysicsWorld* world = World();
    return world && a && b && world->GetIgnoreCollision(*a, *b);
}

void Physics::SyncTransforms() {
    // Does not go through World(), so an engine without a physics world is passed over without an
    // error.
    if (PhysicsWorld* world = Engine::Current().Get<PhysicsWorld>())
        world->SyncTransforms();
}

// ---------------------------------------------------------------------------------------
// Rays

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    // The hit is thrown away, but Ray needs somewhere to put the closest result.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return Ray(origin, direction, maxDistance, layerMask, triggers, &hit, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    // The list writes straight into `out`, which ends up nearest first with one hit per collider.
    HitList hits(out);
    Ray(origin, direction, maxDistance, layerMask, triggers, nullptr, &hits);
    return out;
}

// ---------------------------------------------------------------------------------------
// Sweeps

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Passing the same point twice makes CastShape choose its sphere.
    return Sweep(CastShape(origin, origin, radius), direction, maxDistance, layerMask, triggers, &hit, {}) > 0;
}

bool Physics::CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit& hit,
                          float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    return Sweep(CastShape(point1, point2, radius), direction, maxDistance, layerMask, triggers, &hit, {}) > 0;
}

int Physics::SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction, std::span<RaycastHit> results,
                                float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    // A null `closest` selects the list form, which counts colliders the sphere starts in and
    // fills `results` nearest first.
    return Sweep(CastShape(origin, origin, radius), direction, maxDistance, layerMask, triggers, nullptr, results);
}

int Physics::CapsuleCastNonAlloc(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                 std::span<RaycastHit> results, float maxDistance, uint32_t layerMask,
                                 QueryTriggerInteraction triggers) {
    return Sweep(CastShape(point1, point2, radius), direction, maxDistance, layerMask, triggers, nullptr, results);
}

// ---------------------------------------------------------------------------------------
// Overlaps

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphereInto(position, radius, layerMask, triggers, [&](Collider* c) {
        // A collider can be reported once per contact point, so repeats are dropped here.
        if (std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
    });
    return out;
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                   uint32_t layerMask, QueryTriggerInteraction triggers) {
    size_t count = 0;
    OverlapSphereInto(position, radius, layerMask, triggers, [&](Collider* c) {
        // Searches only the filled part, as entries past `count` are still the caller's. Once the
        // buffer is full, further colliders are dropped in order of arrival, not by distance.
        if (count < results.size() && std::find(results.begin(), results.begin() + count, c) == results.begin() + count)
            results[count++] = c;
    });
    return static_cast<int>(count);
}

} // namespace bf
