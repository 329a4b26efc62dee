/*
 * Turns what the gun points at into a fire signal and draws the local player's aim line. An Update
 * that reaches the ray casts it once into `hit`, then lets time build up through Rest or drops
 * timer and signal together through Clear. With the local player's automatic fire off, the ray
 * places the line but does not raise the signal.
 */
#include "weapons/Laser.h"

#include "character/BotBrain.h"
#include "character/Player.h"
#include "content/Layers.h"
#include "offline/Enemy.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkClient.h"
#include "platform/physics/Physics.h"
#include "platform/render/LineRenderer.h"
#include "profile/Prefs.h"
#include "weapons/WeaponHit.h"

namespace bf {

void Laser::Start() { lr = GetComponent<LineRenderer>(); }

bool Laser::Cast() {
    return Physics::Raycast(transform().position(), transform().forward(), hit, Physics::Infinity, mask::BulletRay,
                            QueryTriggerInteraction::Collide);
}

void Laser::DrawTo(Vector3 end) {
    if (lr)
        lr->SetPositions({transform().position(), end});
}

void Laser::Clear() {
    timeAutoFire = 0;
    isAutoFire = false;
}

// The ray rests on a valid target: after kSettle seconds the signal is `signal`.
void Laser::Rest(bool signal) {
    // At 60 frames a second the timer reads about 0.017, 0.033, then 0.05, so the signal is first
    // set on the third frame; until then the old one stands.
    timeAutoFire += Time::deltaTime();
    if (timeAutoFire > kSettle)
        isAutoFire = signal;
}

void Laser::MissedEverything(bool local) {
    if (local)
        DrawTo(transform().position() + transform().forward() * kOpenLength);
    Clear();
}

void Laser::Update() {
    const bool local = player && player->isMainPlayer && !player->isBot;
    if (local && !Prefs::Get(key::AutoFire)) {
        if (!Cast()) {
            MissedEverything(true);
            return;
        }
        DrawTo(hit.point);
        const std::string& t = hit.transform()->gameObject().tag();
        if (t != tag::Body && t != tag::Head)
            Clear();
        return;
    }
    if (!player)
        return;
    // Waits for the first Update that has a player, and comes before the return below so that
    // peers not driving this gun hide its line too.
    if (onceTime) {
        onceTime = false;
        if (!local && lr)
            lr->SetEnabled(false);
    }
    NetworkClient* client = engine().Get<NetworkClient>();
    const bool botHere = player->isBot && IsOnlineMatch() && client && client->isMasterClient();
    if (!local && !botHere)
        return;
    if (!Cast()) {
        MissedEverything(local);
        return;
    }
    if (local)
        DrawTo(hit.point);
    Transform* target = hit.transform();
    const std::string& t = target->gameObject().tag();
    if (t == tag::Body || t == tag::Head) {
        Transform* list = target->parent();
        // The collider hit sits two levels below its Player: part, list, character.
        handle = list && list->parent() ? list->parent()->gameObject().GetComponent<Player>() : nullptr;
        // A teammate or the dead keep the signal as it was.
        if (!handle || handle->idTeam == player->idTeam || handle->isDeath)
            return;
        if (local) {
            Rest(true);
        } else {
            // The brain's wish passes both ways: once settled, a false `isFire` lowers the signal
            // too.
            Rest(player->ai && player->ai->isFire);
        }
    } else if (local && t == tag::Enemy) {
        Transform* parent = target->parent();
        enemyHandle = parent ? parent->gameObject().GetComponent<Enemy>() : nullptr;
        if (enemyHandle && !enemyHandle->isDeath)
            Rest(true);
    } else if (local && t == tag::Portal) {
        Rest(true);
    } else {
        // For a bot this also takes zombies and portals, as those branches ask for the local
        // player.
        Clear();
    }
}

void Laser::Expose(FieldRegistry::Builder<Laser>& f) {
    f.Field("isAutoFire", &Laser::isAutoFire).Field("timeAutoFire", &Laser::timeAutoFire);
}

} // namespace bf
