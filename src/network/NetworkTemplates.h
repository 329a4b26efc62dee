#pragma once
// The template names under which networked objects are created. A peer creates its copy
// of an object from the name alone, so every peer's content fills this table alike; the
// content fills it when it registers the templates, the gameplay reads it when it spawns.
//
//     auto& names = NetworkTemplates::Of(engine);
//     names.playerGO = "Player";                            // content
//     names.SetGun(3, "Sniper", "SniperItem");
//     client.Instantiate(names.GunTemplate(3), ...);        // "Guns/Sniper"
#include <array>
#include <string>
#include <vector>

#include "profile/WeaponCatalogue.h"

namespace bf {

class Engine;

class NetworkTemplates {
public:
    // The table of this engine.
    static NetworkTemplates& Of(Engine& engine);

    std::string playerGO;          // human character, owned by its peer
    std::string botGO;             // bot character, a room object
    std::string informationPlayer; // identity record, owned by its creator
    std::string forceField;        // battle royale zone, a room object

    // A weapon's model in the character's hand and its item on the ground; created over
    // the network as "Guns/" + model and "GunItem/" + item.
    void SetGun(int idWeapon, std::string model, std::string item);
    // Empty for an id outside 0..21 or a weapon not set.
    std::string GunTemplate(int idWeapon) const;
    std::string GunItemTemplate(int idWeapon) const;

    // The emitter's projectile of one kind (the index of its projectile list): a bullet,
    // pellet, grenade or rocket, and the impact effect a bullet leaves ("" for none).
    void SetProjectile(int kind, std::string projectile, std::string impact = {});
    // Empty for a kind not set.
    const std::string& ProjectileTemplate(int kind) const;
    const std::string& ImpactTemplate(int kind) const;

    // Every name set above that `engine` has no template for: empty once the content has
    // registered all it named.
    std::vector<std::string> Missing(const Engine& engine) const;

private:
    struct Projectile {
        std::string projectile;
        std::string impact;
    };
    static constexpr int kMaxProjectileKinds = 64;

    std::array<std::string, WeaponCatalogue::kWeaponCount> gunModels_;
    std::array<std::string, WeaponCatalogue::kWeaponCount> gunItems_;
    std::vector<Projectile> projectiles_;
};

} // namespace bf
