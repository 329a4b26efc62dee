#include "weapons/SpawnBullet.h"

namespace bf {

std::vector<Bomb> SpawnBullet::DefaultBombList() {
    auto bullet = [](std::string name) { return Bomb{.name = std::move(name), .bombTemplate = "Bullet"}; };
    auto pellets = [](std::string name, int count) {
        return Bomb{.name = std::move(name), .bombTemplate = "Pellet", .shotgunBehavior = true, .shotgunPellets = count};
    };
    auto explosive = [](std::string name, bool rocket) {
        return Bomb{.name = std::move(name), .isRocketLauncher = rocket, .bombTemplate = rocket ? "Rocket" : "Grenade",
                    .hasShells = false};
    };
    return {bullet("Rifle"),         bullet("Handgun"),         pellets("PumpPellets", 8), bullet("Sniper"),
            bullet("Minigun"),       pellets("DoublePellets", 10), pellets("AutoPellets", 6),
            explosive("Grenade", false), explosive("HeavyGrenade", false), explosive("Rocket", true)};
}

void SpawnBullet::Fire() { HandOver(-1); }

void SpawnBullet::FireOnline_RPC(int idGun) { HandOver(idGun); }

void SpawnBullet::HandOver(int idGun) {
    ++shotsFired;
    lastBombType = bombType;
    lastDamage = damage;
    lastIdGun = idGun;
}

void SpawnBullet::Expose(FieldRegistry::Builder<SpawnBullet>& f) {
    f.Field("bombType", &SpawnBullet::bombType)
        .Field("damage", &SpawnBullet::damage)
        .Field("shotsFired", &SpawnBullet::shotsFired);
}

} // namespace bf
