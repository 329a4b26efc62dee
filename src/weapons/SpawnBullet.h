#pragma once
// The character's bullet emitter, as far as guns meet it: the projectile records of the
// character (`bombList`, indexed by a gun's `idBullet`), the kind and damage of the gun in
// hand, and the points the slot logic hands over (muzzle, flash, shell port, pellet
// origins). `Fire` is where a gun's shot leaves the gun; the projectiles themselves, their
// flight and their hits belong to the bullets and are not made here yet: a shot is counted
// and remembered, nothing flies.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"

namespace bf {

class Player;
class GameObject;

// One projectile record. Kinds above kLastBulletKind are grenades or rockets.
struct Bomb {
    std::string name;
    bool isRocketLauncher = false;
    std::string bombTemplate = {};
    std::string muzzleflare = {};
    float min = 0, max = 0; // the emitter's push; the speed lives in the bullet template
    bool shotgunBehavior = false;
    int shotgunPellets = 0;
    std::string shellTemplate = {};
    bool hasShells = true;
};

class SpawnBullet : public Component {
public:
    static constexpr int kLastBulletKind = 6;

    std::vector<Bomb> bombList;
    int bombType = 0;
    float damage = 0;
    Ref<Player> player;
    Ref<GameObject> spawnLocator, spawnLocatorMuzzleFlare, shellLocator;
    std::vector<Ref<GameObject>> pelletLocators;

    // Shots handed over so far and the kind and damage of the last one.
    int shotsFired = 0;
    int lastBombType = -1;
    float lastDamage = 0;
    int lastIdGun = -1;

    // The character's projectile kinds: 0..6 bullets and pellets, 7.. grenades and rockets.
    static std::vector<Bomb> DefaultBombList();
    bool IsValidKind(int kind) const { return kind >= 0 && kind < static_cast<int>(bombList.size()); }

    // Offline shot of the current kind.
    void Fire();
    // Online shot, sent by the gun's owner with its weapon id.
    void FireOnline_RPC(int idGun);

    static void Expose(FieldRegistry::Builder<SpawnBullet>& f);

private:
    void HandOver(int idGun);
};

} // namespace bf
