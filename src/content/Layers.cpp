/*
 * Turns one table of layer pairs into the collision matrix. CollidesWith() reads the table from
 * both sides to get a layer's full mask, and InstallCollisionPlan() asks it about each pair of
 * planned layers. The physics world and the navigation mesh are optional: an engine without them
 * just gets the layer names.
 */
#include "content/Layers.h"

#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace bf {

namespace {

using layer::Bit;

// Each game layer's partners, written once per pair as the plan's table reads; the
// matrix is made symmetric below. Layers outside the plan (1, 4, 5 and the unnamed ones)
// keep colliding with everything, as the engine starts.
struct Row {
    int layer;
    uint32_t partners;
};
constexpr Row kPlan[] = {
    {layer::Default, Bit(layer::Default) | Bit(layer::Character) | Bit(layer::Projectile) | Bit(layer::FX) |
                         Bit(layer::Barrier) | Bit(layer::Explosive) | Bit(layer::Enemy)},
    {layer::IgnoreRaycast, Bit(layer::IgnoreRaycast) | Bit(layer::Character) | Bit(layer::Enemy)},
    {layer::Character, Bit(layer::Default) | Bit(layer::IgnoreRaycast) | Bit(layer::Character) | Bit(layer::Enemy) |
                           Bit(layer::Explosive) | Bit(layer::Barrier)},
    {layer::Projectile, Bit(layer::Default)},
    {layer::HitBox, 0},
    {layer::FX, Bit(layer::Default)},
    {layer::Barrier, Bit(layer::Default) | Bit(layer::Character) | Bit(layer::Enemy)},
    {layer::Explosive, Bit(layer::Default) | Bit(layer::Character) | Bit(layer::Enemy)},
    {layer::Enemy, Bit(layer::Default) | Bit(layer::IgnoreRaycast) | Bit(layer::Character) | Bit(layer::Explosive) |
                       Bit(layer::Barrier)},
};

// A row with no partners still counts as planned, which keeps HitBox from falling back to
// colliding with all layers.
bool Planned(int l) {
    for (const Row& r : kPlan)
        if (r.layer == l)
            return true;
    return false;
}

} // namespace

uint32_t mask::CollidesWith(int l) {
    if (!Planned(l))
        return Physics::AllLayers;
    uint32_t m = 0;
    // A pair counts whichever row names it: l's own row adds its partners, and a row that names l
    // adds its own layer. For Projectile both ways give only Default, to which the loop below adds
    // the unplanned layers.
    for (const Row& r : kPlan) {
        if (r.layer == l)
            m |= r.partners;
        if (r.partners & Bit(l))
            m |= Bit(r.layer);
    }
    // Unplanned layers touch everything, planned ones included.
    for (int other = 0; other < 32; ++other)
        if (!Planned(other))
            m |= Bit(other);
    return m;
}

void InstallCollisionPlan(Engine& engine) {
    for (const layer::Named& n : layer::kNames)
        engine.SetLayerName(n.index, std::string(n.name));
    // IgnoreLayerCollision takes true to switch a pair off, hence the negation. Each pair of
    // different layers is set in both orders, with the same answer because the masks are
    // symmetric.
    if (PhysicsWorld* world = engine.Get<PhysicsWorld>())
        for (const Row& a : kPlan)
            for (const Row& b : kPlan)
                world->IgnoreLayerCollision(a.layer, b.layer, !(mask::CollidesWith(a.layer) & Bit(b.layer)));
    if (NavMesh* nav = engine.Get<NavMesh>())
        nav->SetSourceLayers(mask::NavSources);
}

} // namespace bf
