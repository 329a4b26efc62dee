// A firefight drawn in a window (the X display, or SDL's offscreen driver), in a numbered
// level: the local player's rifle firing (muzzle flashes, tracers, impacts on a wall), a
// bot's flamethrower burning and a grenade going off. Set BOXFIRE_SHOT_DIR to keep the
// pictures for a look.
#include <gtest/gtest.h>

#include "character/Player.h"
#include "match/GameManager.h"
#include "offline/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/KeyValueStore.h"
#include "support/WindowedGame.h"
#include "profile/Prefs.h"
#include "profile/WeaponCatalogue.h"
#include "weapons/ExplodingProjectile.h"
#include "weapons/Gun.h"
#include "weapons/Laser.h"
#include "weapons/SpawnBullet.h"
#include "weapons/ProjectileScript.h"
#include "weapons/ProjectileTemplates.h"

namespace bf::test {
namespace {

class FirefightScreenshot : public WindowedGame<::testing::Test> {
protected:
    static constexpr float kFrame = 1.0f / 60;
    FirefightScreenshot() : WindowedGame("firefight") {}

    // Glowing warm pixels: muzzle flashes, tracers, sparks, flame, explosion (the crates and
    // the HUD's orange are not this bright, the sky and the white tower not this warm).
    static int Glowing(const Picture& p) {
        int n = 0;
        for (int y = 0; y < p.height; y += 2)
            for (int x = 0; x < p.width; x += 2) {
                const Color c = p.At(x, y);
                n += c.r > 0.95f && c.g > 0.7f && c.r > c.b + 0.15f;
            }
        return n;
    }
};

TEST_F(FirefightScreenshot, MuzzleFlashesTracersImpactsAnExplosionAndAFlame) {
    OpenWindow();
    if (IsSkipped())
        return;
    engine->Get<KeyValueStore>()->SetString("OfflineMode", "Level");
    engine->Get<KeyValueStore>()->SetInt("Level", 0);
    {
        EngineScope scope(*engine);
        using W = WeaponCatalogue; // the stats as the menu writes them
        for (int id = 0; id < W::kWeaponCount; ++id)
            for (size_t stat = 0; stat < W::kStatKeys.size(); ++stat)
                Prefs::Set(W::kStatKeys[stat][id], W::kStats[id][stat]);
    }
    engine->LoadScene("OfflineGameplay");
    engine->StepSeconds(4.5f, kFrame); // past the spawn protection's blinking
    GameManager& match = *GameManager::Instance;
    ASSERT_TRUE(match.mainPlayer);
    auto& player = static_cast<Player&>(*match.mainPlayer);
    // The zombies stay out of it.
    for (Enemy* e : engine->FindObjectsOfType<Enemy>())
        engine->Destroy(&e->gameObject());
    match.isDisableAll = false;
    const Transform& me = player.transform();
    auto at = [&me](float x, float y, float z) { return me.TransformPoint({x, y, z}); };

    // A wall to take the rifle's shots, a bot with a flamethrower off to the right.
    GameObject* wall = engine->CreateGameObject("Wall");
    wall->transform().SetPosition(at(0, 4, 10));
    wall->transform().SetRotation(me.rotation());
    wall->AddComponent<BoxCollider>()->SetSize({10, 8, 0.5f});
    GameObject* face = engine->CreateGameObject("Face", &wall->transform());
    face->transform().SetLocalScale({10, 8, 0.5f});
    face->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Cube),
                                     std::make_shared<Material>(Color{0.42f, 0.44f, 0.47f, 1}));
    GameObject* botObject = engine->Instantiate("Bot", at(3.5f, 0, 6), me.rotation() * Quat::Euler(0, -90, 0));
    auto* bot = botObject->GetComponent<Player>();
    bot->idTeam = 1;
    bot->timeImmortal = 100; // no spawn-protection look
    engine->StepFrames(3);
    if (auto* body = botObject->GetComponent<Rigidbody>())
        body->SetIsKinematic(true);
    if (bot->gun1)
        engine->DestroyImmediate(&bot->gun1->gameObject());
    bot->CreateGun(bot->gun1, 19, false, 0, 0);
    bot->SetupGun(bot->currentGun, 0);
    engine->StepFrames(2);
    ASSERT_TRUE(player.currentGun);
    const Picture quiet = Shot("quiet");

    // Fire: the rifle held, the flame kept lit, a grenade dropped by the wall.
    player.currentGun->currentAmmo = 200;
    player.currentGun->OnPointerDownFire();
    bot->currentGun->currentAmmo = 200;
    GameObject* grenade = engine->Instantiate(projectile::kGrenade, at(-3, 0.6f, 8.5f), Quat::Euler(90, 0, 0));
    grenade->GetComponent<ProjectileScript>()->Arm(0, nullptr, 16, 7);
    // Until the grenade has gone off, the flame has burnt a while and a tracer has just
    // left the muzzle.
    bool exploded = false, tracer = false;
    for (int frame = 0; frame < 150 && !(exploded && tracer && frame > 40); ++frame) {
        bot->currentGun->laser->isAutoFire = true;
        engine->StepFrames(1, kFrame);
        exploded = exploded || engine->Find(projectile::kExplosion) != nullptr;
        tracer = false;
        for (ExplodingProjectile* b : engine->FindObjectsOfType<ExplodingProjectile>())
            tracer = tracer || (b->timer > 0 && b->timer < 0.03f);
    }
    ASSERT_TRUE(exploded && tracer);
    bot->currentGun->laser->isAutoFire = true;
    const Picture fight = Shot("fight");
    player.currentGun->OnPointerUpFire();
    EXPECT_GT(player.GetComponent<SpawnBullet>()->shotsFired, 0);

    EXPECT_TRUE(bot->currentGun->flameThrowerVFX->activeSelf());
    EXPECT_GT(Glowing(fight), Glowing(quiet) + 300) << "quiet " << Glowing(quiet) << ", firefight " << Glowing(fight);
}

} // namespace
} // namespace bf::test
