#include "weapons/ProjectileScript.h"

#include "character/Player.h"
#include "content/Layers.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

namespace bf {

void ProjectileScript::Awake() { view_ = GetComponent<NetworkView>(); }

void ProjectileScript::Start() {
    body_ = GetComponent<Rigidbody>();
    if (!useConstantForce && body_)
        body_->AddForce(transform().forward() * force);
    Remove(despawnTime);
    if (!IsOnlineMatch()) {
        DropNetworkView(engine(), gameObject());
        view_ = nullptr;
    }
}

void ProjectileScript::FixedUpdate() {
    if (!body_ || body_->isKinematic())
        return;
    const Vector3 v = body_->velocity();
    if (Vec3::SqrMagnitude(v) > 1e-8f)
        transform().SetRotation(Quat::LookRotation(v));
    if (useConstantForce && !hasStartedExplode) {
        body_->AddForce(transform().forward() * constantForceSpeed);
        hasStartedExplode = true;
        StartCoroutine(SelfExplode());
    }
}

// A show only: the rocket that never touched anything hurts nobody.
Coroutine ProjectileScript::SelfExplode() {
    co_await WaitForSeconds{explodeAfter};
    if (hasCollided)
        co_return;
    if (!explosionTemplate.empty())
        engine().Instantiate(explosionTemplate, transform().position(), transform().rotation());
    Freeze();
    Remove(destroyDelay);
}

void ProjectileScript::Freeze() {
    if (mesh)
        mesh->SetActive(false);
    if (body_)
        body_->SetIsKinematic(true);
    for (Collider* c : gameObject().GetComponents<Collider>())
        c->SetIsTrigger(true);
    if (usesParticles) {
        if (smokeParticles)
            smokeParticles->Stop();
        if (flameParticles)
            flameParticles->Stop();
    }
}

// Offline destroyed; online the master client removes it from every peer and the others
// wait for that. The earlier of the two removals wins.
void ProjectileScript::Remove(float delay) {
    if (!IsOnlineMatch()) {
        engine().Destroy(&gameObject(), delay);
        return;
    }
    StartCoroutine(RemoveOnline(delay));
}

Coroutine ProjectileScript::RemoveOnline(float delay) {
    co_await WaitForSeconds{delay};
    NetworkClient* client = engine().Get<NetworkClient>();
    NetworkView* view = view_.Get();
    if (client && client->isMasterClient() && view && client->GetView(view->viewID()) == view)
        client->Destroy(&gameObject());
}

// The collider turns into a trigger at the first contact; a second contact of the same
// step does not blow it up again.
void ProjectileScript::OnCollisionEnter(const Collision& collision) {
    if (hasCollided || collision.contacts.empty())
        return;
    hasCollided = true;
    Freeze();
    Remove(destroyDelay);
    const ContactPoint& contact = collision.contacts.front();
    if (!explosionTemplate.empty())
        engine().Instantiate(explosionTemplate, contact.point, Quat::LookRotation(contact.normal));
    Blast(transform().position());
}

// No falloff and no team rule: the shooter and its team take the blast too. Every
// collider in the sphere counts on its own.
void ProjectileScript::Blast(Vector3 at) {
    for (Collider* c : Physics::OverlapSphere(at, radius, Physics::AllLayers, QueryTriggerInteraction::Collide)) {
        GameObject& hit = c->gameObject();
        const std::string& t = hit.tag();
        if (t == tag::Player) {
            if (Player* victim = hit.GetComponentInParent<Player>())
                HitCharacter(*victim, damage, shooter, idGun, false, false);
        } else if (t == tag::Enemy || t == tag::Portal) {
            HitEnemy(hit.transform(), damage);
        }
    }
}

void ProjectileScript::Expose(FieldRegistry::Builder<ProjectileScript>& f) {
    f.Field("kind", &ProjectileScript::kind)
        .Field("damage", &ProjectileScript::damage)
        .Field("idGun", &ProjectileScript::idGun)
        .Field("idTeamShooter", [](const ProjectileScript& p) { return p.shooter.known ? p.shooter.idTeam : -1; })
        .Field("hasCollided", &ProjectileScript::hasCollided);
}

} // namespace bf
