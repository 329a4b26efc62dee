#pragma once
// A bullet or pellet: a physics body that pushes itself along its forward on its first
// frame and, every physics step, casts a ray over the way it came since the step before.
// Its first hit lands on a character's head or body box, a zombie or a portal, or ends
// the flight on a wall; a bullet hits at most once. Bullets collide with static geometry
// only (their contacts never deal damage), so whatever takes damage is found by the ray,
// which sees walls, hit boxes, enemies and portals and no other trigger volume.
//
// Online every peer flies its own copy of the master client's room object; only the peer
// that controls the victim applies damage, and the master client alone removes the bullet
// when some peer asks ("RequestMasterClientDestroy").
#include <string>

#include "platform/core/FieldRegistry.h"
#include "platform/core/Math.h"
#include "weapons/Projectile.h"

namespace bf {

class Collider;
class GameObject;
class NetworkView;
class Rigidbody;
struct RaycastHit;

class ExplodingProjectile : public Projectile {
public:
    std::string impactTemplate;
    Ref<Rigidbody> thisBody;
    Ref<Collider> thisCollider;
    Ref<GameObject> particleKillGroup; // the trail, hidden when a homing bullet stops
    bool LookRotation = true;
    bool Missile = false; // homing on the object tagged "Target"; without one it flies straight
    Ref<GameObject> missileTarget;
    float projectileSpeed = 0, projectileSpeedMultiplier = 0;
    bool ignorePrevRotation = false;
    bool explodeOnTimer = false; // ends by its timer, passing through what it hit
    float explosionTimer = 0;
    float timer = 0;
    Vector3 previousPosition{0, 0, 0};
    float min = 0, max = 0; // the push it gives itself on its first frame
    bool onceTimeHanldeRaycast = true;

    static constexpr float kLookAfter = 0.05f;  // seconds before it turns along its velocity
    static constexpr float kStoppedLife = 5.0f; // a homing bullet that hit, offline

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    // Receiver: the master client removes the bullet from every peer, once.
    void RequestMasterClientDestroy();

    static void Expose(FieldRegistry::Builder<ExplodingProjectile>& f);

private:
    void HitTest();
    void Land(const RaycastHit& hit);
    void HitCharacter(Transform& box, bool head);
    GameObject* CreateImpact(Vector3 at, Quaternion turn, bool shared);
    void StopHoming();
    // The end of the flight: offline destroyed now, online asked of the master client.
    void End();

    Ref<NetworkView> view_;
};

} // namespace bf
