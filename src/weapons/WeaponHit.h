#pragma once
// What every weapon contact (bullet, blast, flame) needs of its victims: who fired, taken
// when the shot leaves the gun, and the one rule by which a character takes the hit on the
// peer that controls it. Enemies and portals exist only offline and take hits wherever the
// contact happens.
#include <string>

#include "platform/core/Ref.h"

namespace bf {

class Engine;
class GameObject;
class Player;
class Transform;

// The shooter as it was at launch. The team rule still holds when the shooter's character
// is gone by the time the hit lands; the kill then goes to nobody. A shot whose shooter
// was never known hurts no character.
struct Shooter {
    Ref<Player> player;
    int idTeam = 0;
    int idView = 0;
    std::string name;
    bool known = false;

    static Shooter Of(Player* player);
};

// The match is an online one (every contact decides by its controlling peer).
bool IsOnlineMatch();

// True on the one peer that changes `victim`: offline everywhere; online the owner of a
// local player, or the master client for a bot.
bool ControlsVictim(const Player& victim);

// A weapon hit on `victim` as its controlling peer: nothing while protected; otherwise
// "Hit", the blood screen for the local player, the armor rule and, when fatal, the first
// killer. Does nothing on any other peer. With `teamRule`, the shooter's team is spared.
// True when the damage was applied.
bool HitCharacter(Player& victim, float damage, const Shooter& shooter, int idGun, bool headshot, bool teamRule);

// By the tag of `hit`: the portal on it ("Portal"), else the zombie on its parent, takes
// `damage` through its hit rule. False when there is none.
bool HitEnemy(Transform& hit, float damage);

// Offline, objects built from networked templates live without their view.
void DropNetworkView(Engine& engine, GameObject& object);

} // namespace bf
