#pragma once
// A real "Player" in the offline gameplay scene holding a real "Guns/..." template in its
// weapon holder, with the catalogue's stats in the profile as the menu writes them.
#include <string>

#include "../character/CharacterScene.h"
#include "profile/Prefs.h"
#include "profile/WeaponCatalogue.h"
#include "weapons/Gun.h"
#include "weapons/GunTemplates.h"
#include "weapons/SpawnBullet.h"

namespace bf::test {

struct GunScene : CharacterScene {
    Player* player = nullptr;
    SpawnBullet* emitter = nullptr;

    void WriteCatalogue() {
        using W = WeaponCatalogue;
        for (int id = 0; id < W::kWeaponCount; ++id)
            for (size_t stat = 0; stat < W::kStatKeys.size(); ++stat)
                Prefs::Set(W::kStatKeys[stat][id], W::kStats[id][stat]);
    }

    void OpenWithPlayer() {
        WriteCatalogue();
        OpenStage();
        player = Spawn();
        emitter = player->GetComponent<SpawnBullet>();
        engine->StepFrames(10);
    }

    // Weapon `id` in the player's hand, after its first frame (the offline set-up).
    Gun* Hold(int id) {
        Transform* holder = player->transform().Find(
            "Figure/Hips_jnt/Spine_jnt/Shoulder_Right_jnt/Arm_Right_jnt/Forearm_Right_jnt/Hand_Right_jnt/"
            "listPositionGun/PositionGun" + std::to_string(id));
        GameObject* go = engine->Instantiate("Guns/" + std::string(kGunModels[id].name), holder);
        auto* gun = go->GetComponent<Gun>();
        gun->player = player;
        engine->StepFrames(1);
        return gun;
    }

    Animator& animator() { return *player->GetComponent<Animator>(); }
    std::string WeaponState() { return std::string(animator().GetLayerPose(5).state); }
};

} // namespace bf::test
