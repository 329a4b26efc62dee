/*
 * Keeps one table of template names for each engine. Weapon names sit in fixed arrays indexed by
 * weapon id, projectile names in a list that grows to the highest kind set. The setters log and
 * drop an index out of range, while the readers answer it quietly with empty text. Missing goes
 * through the same names and treats empty ones as not set.
 */
#include "network/NetworkTemplates.h"

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"

namespace bf {

namespace {
// The projectile readers return references, so their empty answer has to be an object that
// outlives the call.
const std::string kNone;
int tableKey; // the address keys this table among the engine's statics

bool IsWeapon(int idWeapon) { return idWeapon >= 0 && idWeapon < WeaponCatalogue::kWeaponCount; }
} // namespace

NetworkTemplates& NetworkTemplates::Of(Engine& engine) { return engine.Static<NetworkTemplates>(&tableKey); }

void NetworkTemplates::SetGun(int idWeapon, std::string model, std::string item) {
    if (!IsWeapon(idWeapon)) {
        spdlog::error("NetworkTemplates::SetGun: weapon id {} is outside 0..{}", idWeapon,
                      WeaponCatalogue::kWeaponCount - 1);
        return;
    }
    gunModels_[idWeapon] = std::move(model);
    gunItems_[idWeapon] = std::move(item);
}

std::string NetworkTemplates::GunTemplate(int idWeapon) const {
    // The range test comes first because it guards the array access. The test for empty keeps an
    // unset weapon from yielding a bare "Guns/", which Missing would then look up as a name.
    return IsWeapon(idWeapon) && !gunModels_[idWeapon].empty() ? "Guns/" + gunModels_[idWeapon] : "";
}

std::string NetworkTemplates::GunItemTemplate(int idWeapon) const {
    return IsWeapon(idWeapon) && !gunItems_[idWeapon].empty() ? "GunItem/" + gunItems_[idWeapon] : "";
}

void NetworkTemplates::SetProjectile(int kind, std::string projectile, std::string impact) {
    // The upper bound keeps a stray kind from growing the list without limit; 63 is the last one
    // accepted.
    if (kind < 0 || kind >= kMaxProjectileKinds) {
        spdlog::error("NetworkTemplates::SetProjectile: kind {} is outside 0..{}", kind, kMaxProjectileKinds - 1);
        return;
    }
    // Setting kind 3 first also creates empty entries 0 to 2. Growing can move the entries, so a
    // reference from ProjectileTemplate or ImpactTemplate must not be held across this call.
    if (kind >= static_cast<int>(projectiles_.size()))
        projectiles_.resize(kind + 1);
    projectiles_[kind] = {std::move(projectile), std::move(impact)};
}

const std::string& NetworkTemplates::ProjectileTemplate(int kind) const {
    return kind >= 0 && kind < static_cast<int>(projectiles_.size()) ? projectiles_[kind].projectile : kNone;
}

const std::string& NetworkTemplates::ImpactTemplate(int kind) const {
    return kind >= 0 && kind < static_cast<int>(projectiles_.size()) ? projectiles_[kind].impact : kNone;
}

std::vector<std::string> NetworkTemplates::Missing(const Engine& engine) const {
    // The names are copied into this list, so moving them out below leaves the table itself
    // unchanged.
    std::vector<std::string> names = {playerGO, botGO, informationPlayer, forceField};
    for (int id = 0; id < WeaponCatalogue::kWeaponCount; ++id) {
        names.push_back(GunTemplate(id));
        names.push_back(GunItemTemplate(id));
    }
    for (const Projectile& p : projectiles_) {
        names.push_back(p.projectile);
        names.push_back(p.impact);
    }
    std::vector<std::string> missing;
    // Empty names are skipped, as an unset weapon or impact is no error. A missing name used in
    // two places is reported twice.
    for (std::string& name : names)
        if (!name.empty() && !engine.HasTemplate(name))
            missing.push_back(std::move(name));
    return missing;
}

} // namespace bf
