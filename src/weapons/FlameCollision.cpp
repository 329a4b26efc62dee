/*
 * Deals damage in ticks to what stays inside the flame's trigger. Light stores the damage, the gun
 * and the shooter that later hits are credited to; OnTriggerStay gathers time and deals one hit
 * when it passes maxTime. Players are hurt only while the shooter is known, since the team check
 * needs it.
 */
#include "weapons/FlameCollision.h"

#include "character/Player.h"
#include "content/Layers.h"
#include "offline/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace bf {

void FlameCollision::Light(float damageValue, Player* holder, int idGunFlame) {
    damage = damageValue;
    player = holder;
    shooter = Shooter::Of(holder);
    idGun = idGunFlame;
}

void FlameCollision::OnTriggerStay(Collider* other) {
    if (!other)
        return;
    GameObject& inside = other->gameObject();
    const std::string& t = inside.tag();
    if (t != tag::Player && t != tag::Enemy && t != tag::Portal)
        return;
    // One timer serves every collider inside, so two of them advance it twice per step. With one
    // collider, steps of 0.02 s and a maxTime of 0.09, the fifth call hits, at 0.10.
    time += Time::fixedDeltaTime();
    if (time <= maxTime)
        return;
    if (t == tag::Player) {
        Player* victim = inside.GetComponentInParent<Player>();
        // A teammate or a protected character never ticks; the timer runs on.
        if (!victim || !shooter.known || victim->idTeam == shooter.idTeam || victim->isImmortal)
            return;
        HitCharacter(*victim, damage, shooter, idGun, false, true);
        time = 0;
        return;
    }
    // The Enemy component sits on the parent of the tagged object. A dead enemy returns without
    // resetting time, so the next valid target is hit at once. A portal skips this check.
    if (t == tag::Enemy) {
        Transform* parent = inside.transform().parent();
        Enemy* enemy = parent ? parent->gameObject().GetComponent<Enemy>() : nullptr;
        if (!enemy || enemy->isDeath)
            return;
    }
    HitEnemy(inside.transform(), damage);
    time = 0;
}

void FlameCollision::Expose(FieldRegistry::Builder<FlameCollision>& f) {
    f.Field("damage", &FlameCollision::damage)
        .Field("idGun", &FlameCollision::idGun)
        .Field("idTeamShooter", [](const FlameCollision& c) { return c.shooter.known ? c.shooter.idTeam : -1; })
        .Field("time", &FlameCollision::time);
}

} // namespace bf
