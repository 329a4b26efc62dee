#include "profile/StatFormula.h"

#include "platform/store/PlayerPrefs.h"
#include "profile/ProfileKey.h"

namespace bf {

namespace {

float Stat(std::string_view name, int idGun) { return PlayerPrefs::GetFloat(ProfileKey(name, idGun)); }

// A bot's gun always computes at level 0.
int Level(const GunSetup& gun) { return gun.isBot ? 0 : gun.levelGun; }

int Magazine(int idGun, int level) {
    return static_cast<int>(Stat("AmmoMin", idGun) + level * Stat("UnitAmmo", idGun));
}

AmmoLoad Load(int idGun, int level) {
    int magazine = Magazine(idGun, level);
    int total = static_cast<int>(Stat("MaxAmmoMin", idGun) + level * Stat("UnitMaxAmmo", idGun));
    return {magazine, total - magazine};
}

float BaseDamage(int idGun, int level) {
    return Stat("DamageMin", idGun) + level * Stat("UnitDamage", idGun);
}

float FireRate(int idGun, int level) {
    return Stat("FireRateMin", idGun) + level * Stat("UnitFireRate", idGun);
}

// Online the shotguns are cut instead of the offline boost, and snipers are not doubled.
float OnlineDamage(int idGun, int level) {
    float damage = BaseDamage(idGun, level);
    if (idGun == 12)
        damage *= 0.5f;
    else if (idGun == 11)
        damage /= 3.0f;
    else if (idGun == 10)
        damage *= 0.25f;
    return damage;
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
    int level = Level(gun);
    GunStats s;
    s.damage = OnlineDamage(gun.idGun, level);
    s.fireRate = FireRate(gun.idGun, level);
    s.ammo = Magazine(gun.idGun, 0);
    if ((gun.isMine || gun.isBot) && !gun.isPickupGun && gun.onceTimeSetupGun)
        s.firstLoad = Load(gun.idGun, 0);
    return s;
}

GunStats StatFormula::Deathmatch(const GunSetup& gun) {
    int level = Level(gun);
    GunStats s;
    s.damage = OnlineDamage(gun.idGun, level);
    s.fireRate = FireRate(gun.idGun, level);
    s.ammo = Magazine(gun.idGun, level);
    if ((gun.isMine || gun.isBot) && gun.onceTimeSetupGun)
        s.firstLoad = Load(gun.idGun, level);
    return s;
}

AmmoLoad StatFormula::GroundGun(int idGun) { return Load(idGun, 0); }

AmmoLoad StatFormula::WeaponCard(int idGun) {
    return Load(idGun, PlayerPrefs::GetInt(ProfileKey("LevelWeapon", idGun)));
}

bool StatFormula::CanFire(float now, float lastFired, float fireRate) {
    return now - lastFired > 1.0f / fireRate;
}

} // namespace bf
