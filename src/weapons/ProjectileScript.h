#pragma once
// A grenade or rocket. A grenade is pushed once on its first frame and falls; a rocket
// thrusts on its first physics step and blows itself up after `explodeAfter` seconds
// as a show only. On its first contact it explodes: the effect, then its full damage to
// everything of interest within `radius` (characters, shooter and team included, zombies,
// portals), each overlapping collider on its own. Removed `destroyDelay` seconds after it
// explodes, or `despawnTime` after launch if nothing happens (online by the master client).
#include <string>

#include "platform/core/FieldRegistry.h"
#include "platform/core/Math.h"
#include "weapons/Projectile.h"

namespace bf {

class GameObject;
class NetworkView;
class ParticleSystem;
class Rigidbody;

class ProjectileScript : public Projectile {
public:
    bool useConstantForce = false;
    float constantForceSpeed = 0;
    float explodeAfter = 0;
    bool hasStartedExplode = false;
    bool hasCollided = false;
    std::string explosionTemplate;
    float force = 5000;
    float despawnTime = 30;
    float radius = 50;
    bool usesParticles = false;
    Ref<ParticleSystem> smokeParticles, flameParticles;
    float destroyDelay = 0;
    Ref<GameObject> mesh; // hidden once it explodes

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    static void Expose(FieldRegistry::Builder<ProjectileScript>& f);

private:
    // Mesh hidden, body frozen, collider a trigger, trails stopped.
    void Freeze();
    void Blast(Vector3 at);
    void Remove(float delay);
    Coroutine RemoveOnline(float delay);
    Coroutine SelfExplode();

    Ref<Rigidbody> body_;
    Ref<NetworkView> view_;
};

} // namespace bf
