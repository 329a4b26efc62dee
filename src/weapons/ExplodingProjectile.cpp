/*
 * Flies a bullet and settles what its one ray hit does. Start pushes the body; each physics step
 * then steers a homing bullet, turns it and lets HitTest cast over the path since the previous
 * step. The first hit goes to Land, which places the impact and chooses damage and ending by the
 * tag of what was hit. Physical contacts take a separate route through OnCollisionEnter.
 * previousPosition and onceTimeHanldeRaycast carry the state from one step to the next.
 */
#include "weapons/ExplodingProjectile.h"

#include "character/Player.h"
#include "content/Layers.h"
#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace bf {

namespace msg = rpc::ExplodingProjectile;

void ExplodingProjectile::Awake() {
    view_ = GetComponent<NetworkView>();
    if (view_)
        rpc::Receive<msg::RequestMasterClientDestroy>(*view_, this, &ExplodingProjectile::RequestMasterClientDestroy);
}

void ExplodingProjectile::Start() {
    thisBody = GetComponent<Rigidbody>();
    if (Missile)
        missileTarget = engine().FindWithTag(tag::Target);
    thisCollider = GetComponent<Collider>();
    previousPosition = transform().position();
    // Offline the view goes and view_ is cleared with it, so the later checks on view_ treat this
    // as a plain local object.
    if (!IsOnlineMatch()) {
        DropNetworkView(engine(), gameObject());
        view_ = nullptr;
    }
    if (thisBody)
        thisBody->AddForce(transform().forward() * Random::Range(min, max));
}

void ExplodingProjectile::Update() {
    // Also the clock for kLookAfter in FixedUpdate, so it runs whether or not the bullet ends by
    // its timer.
    timer += Time::deltaTime();
    if (explodeOnTimer && timer >= explosionTimer)
        End();
}

void ExplodingProjectile::FixedUpdate() {
    // No target to steer at: the bullet flies straight on.
    if (Missile && missileTarget && thisBody) {
        // Compounds every physics step: with a multiplier of 0.1 a speed of 100 becomes 110, then
        // 121.
        projectileSpeed += projectileSpeed * projectileSpeedMultiplier;
        transform().SetRotation(Quat::LookRotation(missileTarget->transform().position() - transform().position()));
        thisBody->AddForce(transform().forward() * projectileSpeed);
    }
    // Comes after the homing turn, so a moving bullet ends up facing along its velocity, though
    // the push above went toward the target.
    if (LookRotation && timer >= kLookAfter && thisBody) {
        const Vector3 v = thisBody->velocity();
        // The limit is a squared speed, 0.0001 unsquared; a body almost at rest gives no usable
        // direction.
        if (Vec3::SqrMagnitude(v) > 1e-8f)
            transform().SetRotation(Quat::LookRotation(v));
    }
    // The ray must be cast before previousPosition moves on, or the path would have no length.
    HitTest();
    previousPosition = transform().position();
}

void ExplodingProjectile::HitTest() {
    if (!onceTimeHanldeRaycast)
        return;
    // Covering the whole step catches what the bullet would jump across: going from 0 to 1.2 in
    // one step, it still finds a wall at 0.5.
    const Vector3 way = transform().position() - previousPosition;
    const float length = Vec3::Magnitude(way);
    if (length <= 0)
        return;
    // Hit boxes are triggers; every other trigger volume is off the mask.
    RaycastHit hit;
    if (!Physics::Raycast(previousPosition, way / length, hit, length, mask::BulletRay,
                          QueryTriggerInteraction::Collide))
        return;
    Land(hit);
    // Cleared even when Land found no transform. A bullet that flies on until its timer ends
    // therefore never lands twice.
    onceTimeHanldeRaycast = false;
}

// A shared impact is a room object made through the client; a local one is instantiated here and
// loses its network view. Callers must expect null, as when there is no template, or no client for
// a shared impact.
GameObject* ExplodingProjectile::CreateImpact(Vector3 at, Quaternion turn, bool shared) {
    if (impactTemplate.empty())
        return nullptr;
    if (shared) {
        NetworkClient* client = engine().Get<NetworkClient>();
        return client ? client->InstantiateRoomObject(impactTemplate, at, turn) : nullptr;
    }
    GameObject* impact = engine().Instantiate(impactTemplate, at, turn);
    if (impact)
        DropNetworkView(engine(), *impact);
    return impact;
}

void ExplodingProjectile::Land(const RaycastHit& hit) {
    Transform* box = hit.transform();
    if (!box)
        return;
    transform().SetPosition(hit.point);
    const bool online = IsOnlineMatch();
    NetworkClient* client = engine().Get<NetworkClient>();
    // Online the master client alone leaves the impact, for every peer.
    GameObject* impact = nullptr;
    if (!online || (client && client->isMasterClient()))
        impact = CreateImpact(hit.point, Quat::FromToRotation(Vec3::up, hit.normal), online);
    const std::string& tagHit = box->gameObject().tag();
    const bool head = tagHit == tag::Head;
    const bool character = head || tagHit == tag::Body;
    // Attached to the box so that the mark follows the character; on anything else it stays
    // unparented.
    if (impact && character)
        impact->transform().SetParent(box, true);

    // Offline this may already ask for the removal, while the branches below still use this object
    // and may ask again. They count on Destroy leaving it alive until Land returns.
    if (Missile)
        StopHoming();
    else if (!explodeOnTimer && !online)
        engine().Destroy(&gameObject());

    if (character) {
        HitCharacter(*box, head);
    } else if (tagHit == tag::Enemy || tagHit == tag::Portal) {
        HitEnemy(*box, damage);
        if (!explodeOnTimer)
            engine().Destroy(&gameObject());
    } else if (!explodeOnTimer) {
        End();
    }
}

// The character is the hit box's grandparent (the boxes sit under "listBodyCollider").
void ExplodingProjectile::HitCharacter(Transform& box, bool head) {
    Transform* list = box.parent();
    Player* victim = list && list->parent() ? list->parent()->gameObject().GetComponent<Player>() : nullptr;
    // Doubles the field itself (40 becomes 80), which stays correct because a bullet lands only
    // once.
    if (head)
        damage *= 2;
    // The bf:: prefix reaches the free function, which the member of the same name hides here.
    if (victim)
        bf::HitCharacter(*victim, damage, shooter, idGun, head, true);
    if (explodeOnTimer)
        return;
    // Online only the peer that controls the victim asks for the end; the others keep their copy
    // until the master client removes it.
    if (!IsOnlineMatch())
        engine().Destroy(&gameObject());
    else if (victim && victim->view() && victim->view()->isMine())
        End();
}

void ExplodingProjectile::StopHoming() {
    if (thisCollider)
        thisCollider->SetEnabled(false);
    if (particleKillGroup)
        particleKillGroup->SetActive(false);
    if (thisBody)
        thisBody->SetVelocity({0, 0, 0});
    // The delayed removal is for offline alone; online the object is the master client's to
    // remove.
    if (!IsOnlineMatch())
        engine().Destroy(&gameObject(), kStoppedLife);
}

// Without a contact point there is nowhere to place an impact, and objects tagged FX do not stop
// the bullet.
void ExplodingProjectile::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || collision.gameObject->tag() == tag::FX || collision.contacts.empty())
        return;
    const ContactPoint& contact = collision.contacts.front();
    const Quaternion turn = ignorePrevRotation ? Quat::identity : Quat::FromToRotation(Vec3::up, contact.normal);
    // Not shared: each peer that sees the contact makes its own impact, unlike Land, where online
    // the master client makes one for everybody.
    CreateImpact(contact.point, turn, false);
    if (Missile)
        StopHoming();
    else if (!explodeOnTimer)
        End();
}

void ExplodingProjectile::End() {
    // Without a view the request can't be sent, so such a bullet is destroyed locally even online.
    if (IsOnlineMatch() && view_)
        rpc::Send<msg::RequestMasterClientDestroy>(*view_);
    else
        engine().Destroy(&gameObject());
}

// However many peers ask, the bullet goes once: a later request finds it unregistered.
void ExplodingProjectile::RequestMasterClientDestroy() {
    NetworkClient* client = engine().Get<NetworkClient>();
    // Looks the id up and compares the result with this very view, so a view already removed, or
    // an id now held by another object, ends here.
    if (!client || !client->isMasterClient() || !view_ || client->GetView(view_->viewID()) != view_.Get())
        return;
    client->Destroy(&gameObject());
}

void ExplodingProjectile::Expose(FieldRegistry::Builder<ExplodingProjectile>& f) {
    // idTeamShooter is computed on reading and gives -1 while the shooter is unknown.
    f.Field("kind", &ExplodingProjectile::kind)
        .Field("damage", &ExplodingProjectile::damage)
        .Field("idGun", &ExplodingProjectile::idGun)
        .Field("idTeamShooter", [](const ExplodingProjectile& p) { return p.shooter.known ? p.shooter.idTeam : -1; })
        .Field("timer", &ExplodingProjectile::timer)
        .Field("explodeOnTimer", &ExplodingProjectile::explodeOnTimer);
}

} // namespace bf
