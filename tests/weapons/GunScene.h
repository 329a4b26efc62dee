#pragma once
// A real "Player" in the offline gameplay scene with its two slots, with the catalogue's
// stats in the profile as the menu writes them.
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

    // Weapon `id` in slot 1 and in hand, in place of what was there, after its first frame
    // (the offline set-up).
    Gun* Hold(int id) {
        if (player->gun1)
            engine->DestroyImmediate(&player->gun1->gameObject());
        player->CreateGun(player->gun1, id, false, 0, 0);
        player->SetupGun(player->currentGun, 0);
        engine->StepFrames(1);
        return player->gun1.Get();
    }

    Animator& animator() { return *player->GetComponent<Animator>(); }
    std::string WeaponState() { return std::string(animator().GetLayerPose(5).state); }
};

} // namespace bf::test
