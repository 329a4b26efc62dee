#pragma once
// The arithmetic by which a gun turns its weapon id and upgrade level into damage, fire
// rate and ammunition. Every formula reads the stat keys ("DamageMin" + id, ...) from the
// current engine's profile, so a new catalogue written by the menu takes effect without
// a copy of the numbers anywhere else. Single precision throughout; float to int
// truncates toward zero. An id without stored stats computes from zeros.
//
//   Offline        SetupStatusGunOffline: sniper doubling, shotgun x1.5, level-grown magazine
//   BattleRoyale   receiver SetupStatusGun: shotgun cuts, magazine and load fixed at level 0
//   Deathmatch     receiver SetupStatusGun: shotgun cuts, level-grown magazine and load
//   (Level mode)   the receiver changes no stat; the gun only hands over to its emitter
//   GroundGun      the load of a gun the master client lays on the ground
//   WeaponCard     the load a weapon card shows before its gun reports its own
//   CanFire        the fire interval
#include <optional>
#include <string>

namespace bf {

// What a gun knows about itself when it computes its stats.
struct GunSetup {
    int idGun = 0;
    int levelGun = 0;             // the local player's stored "LevelWeapon" + id, or 0
    bool isSniper = false;        // typeGun is Sniper
    bool isBot = false;           // held by a bot: computes at level 0 whatever is passed
    bool isMine = false;          // online: the view is owned here and the holder is the main player
    bool isPickupGun = false;     // created from a gun picked up from the ground
    bool onceTimeSetupGun = true; // the first set-up may fill the ammunition
};

// Magazine and reserve, as the gun's `currentAmmo` and `maxAmmo`.
struct AmmoLoad {
    int currentAmmo = 0;
    int maxAmmo = 0;
    // As the HUD shows it: "20/40".
    std::string Text() const;
    bool operator==(const AmmoLoad&) const = default;
};

struct GunStats {
    float damage = 0;
    float fireRate = 0; // shots per second
    int ammo = 0;       // magazine size
    // Set when this set-up fills the gun: take the load and clear onceTimeSetupGun.
    std::optional<AmmoLoad> firstLoad;
};

class StatFormula {
public:
    static GunStats Offline(const GunSetup& gun);
    static GunStats BattleRoyale(const GunSetup& gun);
    static GunStats Deathmatch(const GunSetup& gun);
    // Level 0 whatever the players' levels.
    static AmmoLoad GroundGun(int idGun);
    // At the weapon's stored "LevelWeapon" + id.
    static AmmoLoad WeaponCard(int idGun);
    // A gun may fire again only when strictly more than 1 / fireRate seconds of game
    // time have passed since its last shot.
    static bool CanFire(float now, float lastFired, float fireRate);
};

} // namespace bf
