#pragma once
// The character's bullet emitter. A gun's shot leaves here: the muzzle flash and the
// ejected shell, then the bullet (and a shotgun's pellets) or the grenade or rocket of the
// projectile kind in hand, `bombType`, an index into the character's records `bombList`.
//
// Offline `Fire` creates them locally and gives each its shooter. Online the gun's
// controller calls `FireOnline_RPC`; every peer shows the flash and the shell, and the
// master client alone creates the projectiles as room objects and tells every peer their
// damage, weapon and shooter ("SetDamageBullet", "SetDamageGrenadeGun").
//
// The gun in hand hands over its muzzle, flash and shell points (`SetLocators`); the
// muzzle's children are the pellet origins, in order.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {

class AudioClip;
class AudioSource;
class GameObject;
class NetworkView;
class Player;

// One projectile record. Kinds above kLastBulletKind are grenades or rockets.
struct Bomb {
    std::string name;
    bool isRocketLauncher = false;
    std::string bombTemplate = {};
    std::string muzzleflare = {};
    float min = 0, max = 0; // the emitter's push offline; kept at 0, the bullet pushes itself
    bool shotgunBehavior = false;
    int shotgunPellets = 0;
    std::string shellTemplate = {};
    bool hasShells = true;
};

class SpawnBullet : public Component {
public:
    static constexpr int kLastBulletKind = 6;

    float damage = 0;
    Ref<Player> player;
    int idGun = 0; // the weapon in hand, for the kill credit of offline shots
    Ref<GameObject> spawnLocator, spawnLocatorMuzzleFlare, shellLocator;
    std::vector<Ref<GameObject>> shotgunLocator; // the children of spawnLocator
    std::vector<Bomb> bombList;
    int bombType = 0;
    Ref<AudioSource> shootAudioSource;
    std::shared_ptr<const AudioClip> shootSound;
    int shotsFired = 0; // shots that left this emitter, on this peer

    // The character's projectile kinds: 0..6 bullets and pellets, 7.. grenades and rockets.
    static std::vector<Bomb> DefaultBombList();
    bool IsValidKind(int kind) const { return kind >= 0 && kind < static_cast<int>(bombList.size()); }

    // The current gun's points; the pellet list becomes the muzzle's children.
    void SetLocators(GameObject* muzzle, GameObject* flash, GameObject* shell);

    // Offline shot of the current kind.
    void Fire();
    // Online shot, sent by the gun's controller with its weapon id.
    void FireOnline_RPC(int idGun);

    // Receivers.
    void FireOnline(int idView, float fx, float fy, float fz, float fqx, float fqy, float fqz, float fqw, float sx,
                    float sy, float sz, float sqx, float sqy, float sqz, float sqw, float bx, float by, float bz,
                    float bqx, float bqy, float bqz, float bqw, int idGunShot);
    void SetDamageBullet(int idView, int idViewBullet, float damageValue, int idGunShot);
    void SetDamageGrenadeGun(int idView, int idViewBullet, float damageValue, int idGunShot);

    void Awake() override;
    void Start() override;

    static void Expose(FieldRegistry::Builder<SpawnBullet>& f);

private:
    const Bomb* Current() const { return IsValidKind(bombType) ? &bombList[static_cast<size_t>(bombType)] : nullptr; }
    void ShowShot(const Bomb& bomb, Vector3 flashAt, Quaternion flashTurn, Vector3 shellAt, Quaternion shellTurn);
    // Offline: a projectile of `bomb` at `origin`, pushed by the record's range.
    GameObject* Launch(const Bomb& bomb, const GameObject& origin, bool push);
    GameObject* LaunchOnline(const Bomb& bomb, Vector3 at, Quaternion turn);
    void RebuildPellets();

    Ref<NetworkView> view_;
};

} // namespace bf
