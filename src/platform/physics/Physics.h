#pragma once
// The physics world of the current engine, as gameplay reaches it (like Time).
//
// [SECTION] Settings   gravity, queriesHitTriggers, IgnoreLayerCollision, IgnoreCollision
// [SECTION] Rays       Raycast, RaycastAll
// [SECTION] Sweeps     SphereCast, CapsuleCast and their NonAlloc forms
// [SECTION] Overlaps   OverlapSphere, OverlapSphereNonAlloc
//
// Queries take a layer mask (bit n = layer n) and whether to report triggers. A ray or a
// closest sweep ignores colliders it starts inside; the NonAlloc sweeps report those at
// distance 0 with a zero point and the normal facing back along the sweep. An infinite
// distance reaches 100 km. Hits hold weak references and never dangle.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

namespace bf {

class Physics {
public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t IgnoreRaycastLayer = 1u << 2; // layer "Ignore Raycast"
    static constexpr uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr float Infinity = Mathf::Infinity;

    // --- [SECTION] Settings --------------------------------------------------------------
    static Vector3 gravity();                  // (0, -9.81, 0) by default
    static void SetGravity(Vector3 gravity);
    // What QueryTriggerInteraction::UseGlobal means; true by default.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Held until either collider is destroyed.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);
    // Makes queries see transforms moved by hand earlier in the same pass.
    static void SyncTransforms();

    // --- [SECTION] Rays ------------------------------------------------------------------
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The closest hit.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // One hit per collider (its nearest), nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                              uint32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // --- [SECTION] Sweeps ----------------------------------------------------------------
    // The closest collider a sphere meets moving from `origin` along `direction`.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A capsule whose sphere centres are point1 and point2.
    static bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit& hit,
                            float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Fill `results` with the nearest hits, one per collider, nearest first; return how
    // many (never more than results.size()). No allocation.
    static int SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction, std::span<RaycastHit> results,
                                  float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int CapsuleCastNonAlloc(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                   std::span<RaycastHit> results, float maxDistance = Infinity,
                                   uint32_t layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // --- [SECTION] Overlaps --------------------------------------------------------------
    // Colliders touching or inside the sphere, in no particular order. The pointers are
    // valid until the end of the frame.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, uint32_t layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                     uint32_t layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

} // namespace bf
