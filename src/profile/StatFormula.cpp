/*
 * Turns a gun's id and level into damage, fire rate and ammunition by one linear rule, base +
 * level * gain, reading the stored profile anew on each call. Offline and Online, the latter
 * shared by BattleRoyale and Deathmatch, then apply their own damage factors and decide whether
 * this set-up also hands out a first load. No state is kept here, so onceTimeSetupGun has to be
 * cleared by whoever takes firstLoad.
 */
#include "profile/StatFormula.h"

#include "profile/Prefs.h"

namespace bf {

namespace {

float Stat(const key::FloatAt& stat, int idGun) { return Prefs::Get(stat[idGun]); }

// A bot's gun always computes at level 0.
int Level(const GunSetup& gun) { return gun.isBot ? 0 : gun.levelGun; }

int Magazine(int idGun, int level) {
    return static_cast<int>(Stat(key::AmmoMin, idGun) + level * Stat(key::UnitAmmo, idGun));
}

// Magazine and total are truncated separately before the subtraction. With catalogue row 5 at
// level 3 the magazine is 10.5, cut to 10, and the total 31.5, cut to 31, which leaves a reserve
// of 21.
AmmoLoad Load(int idGun, int level) {
    int magazine = Magazine(idGun, level);
    int total = static_cast<int>(Stat(key::MaxAmmoMin, idGun) + level * Stat(key::UnitMaxAmmo, idGun));
    return {magazine, total - magazine};
}

float BaseDamage(int idGun, int level) {
    return Stat(key::DamageMin, idGun) + level * Stat(key::UnitDamage, idGun);
}

float FireRate(int idGun, int level) {
    return Stat(key::FireRateMin, idGun) + level * Stat(key::UnitFireRate, idGun);
}

// The online modes cut the shotguns instead of the offline boost and do not double
// snipers. Only the owner of a gun (or the master client, for a bot's) fills it.
GunStats Online(const GunSetup& gun, bool ammoGrowsWithLevel, bool pickupKeepsAmmo) {
    int level = Level(gun);
    int ammoLevel = ammoGrowsWithLevel ? level : 0;
    GunStats s;
    s.damage = BaseDamage(gun.idGun, level);
    if (gun.idGun == 12)
        s.damage *= 0.5f;
    else if (gun.idGun == 11)
        s.damage /= 3.0f;
    else if (gun.idGun == 10)
        s.damage *= 0.25f;
    s.fireRate = FireRate(gun.idGun, level);
    s.ammo = Magazine(gun.idGun, ammoLevel);
    bool keepsFoundAmmo = pickupKeepsAmmo && gun.isPickupGun;
    // With onceTimeSetupGun cleared, firstLoad stays empty, so computing the stats again offers no
    // second full load.
    if ((gun.isMine || gun.isBot) && gun.onceTimeSetupGun && !keepsFoundAmmo)
        s.firstLoad = Load(gun.idGun, ammoLevel);
    return s;
}

} // namespace

std::string AmmoLoad::Text() const { return std::to_string(currentAmmo) + "/" + std::to_string(maxAmmo); }

GunStats StatFormula::Offline(const GunSetup& gun) {
    int level = Level(gun);
    GunStats s;
    s.damage = BaseDamage(gun.idGun, level);
    if (gun.isSniper)
        s.damage *= 2.0f;
    if (gun.idGun == 10 || gun.idGun == 11 || gun.idGun == 12)
        s.damage *= 1.5f;
    s.fireRate = FireRate(gun.idGun, level);
    s.ammo = Magazine(gun.idGun, level);
    if (gun.onceTimeSetupGun)
        s.firstLoad = Load(gun.idGun, level);
    return s;
}

GunStats StatFormula::BattleRoyale(const GunSetup& gun) {
    return Online(gun, /*ammoGrowsWithLevel=*/false, /*pickupKeepsAmmo=*/true);
}

GunStats StatFormula::Deathmatch(const GunSetup& gun) {
    return Online(gun, /*ammoGrowsWithLevel=*/true, /*pickupKeepsAmmo=*/false);
}

AmmoLoad StatFormula::GroundGun(int idGun) { return Load(idGun, 0); }

AmmoLoad StatFormula::WeaponCard(int idGun) {
    return Load(idGun, Prefs::Get(key::LevelWeapon[idGun]));
}

bool StatFormula::CanFire(float now, float lastFired, float fireRate) {
    // At 5 shots per second the gap must exceed 0.2 s; a rate of zero makes the interval infinite,
    // so the gun never fires.
    return now - lastFired > 1.0f / fireRate;
}

} // namespace bf
