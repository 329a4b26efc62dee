// Grenades and rockets in the real offline gameplay scene: the real projectile templates,
// and a real grenade launcher's shot against a wall.
#include "GunScene.h"
#include "platform/physics/BoxCollider.h"
#include "weapons/ExplodingProjectile.h"
#include "weapons/ProjectileScript.h"
#include "weapons/ProjectileTemplates.h"

namespace bf::test {
namespace {

struct ExplosiveTest : GunScene {
    void SetUp() override {
        OpenWithPlayer();
        Prefs::Set(key::AutoFire, false); // the player's own gun stays quiet
        Unprotect(player);
    }
    static void Unprotect(Player* p) {
        p->isImmortal = false;
        p->onceTimeImmortal = false;
    }
    Player* Target(Vector3 at, int team) {
        Player* p = Spawn(at, team, "Bot");
        engine->StepFrames(2);
        Unprotect(p);
        return p;
    }
    ProjectileScript* Launch(std::string_view kind, Vector3 at, Quaternion turn, float damage, Player* shooter) {
        GameObject* go = engine->Instantiate(kind, at, turn);
        auto* p = go->GetComponent<ProjectileScript>();
        p->Arm(damage, shooter, 16, 7);
        return p;
    }
    template <class T>
    int Count() { return static_cast<int>(engine->FindObjectsOfType<T>().size()); }
};

// No falloff and no team rule: 100 damage leaves 100 armor at 50 and costs 20 health, on
// the shooter and a teammate as on an enemy; whoever stands outside the radius is spared.
TEST_F(ExplosiveTest, TheBlastHitsEveryCharacterInItsRadiusOnce) {
    Player* mate = Target({2, 0, 3}, player->idTeam);
    Player* enemy = Target({-2, 0, 3}, 1);
    Player* far = Target({0, 0, 3 + projectile::kBlastRadius + 3}, 1);
    Ref<ProjectileScript> grenade = Launch(projectile::kGrenade, {0, 1, 3}, Quat::Euler(90, 0, 0), 100, player);
    engine->StepSeconds(0.6f);
    ASSERT_TRUE(grenade);
    EXPECT_TRUE(grenade->hasCollided);
    for (Player* p : {player, mate, enemy}) {
        EXPECT_FLOAT_EQ(p->armor, 50);
        EXPECT_FLOAT_EQ(p->hp, 80);
    }
    EXPECT_FLOAT_EQ(far->hp, 100);
    EXPECT_TRUE(engine->Find(projectile::kExplosion)) << "the explosion shows";
    engine->StepSeconds(grenade->destroyDelay);
    EXPECT_FALSE(grenade) << "removed after its delay";
}

// A rocket's thrust carries it up and away; its self-explosion is a show only.
TEST_F(ExplosiveTest, ARocketThatSelfExplodesHurtsNobody) {
    Ref<ProjectileScript> rocket = Launch(projectile::kRocket, {0, 1.5f, 1}, Quat::Euler(-85, 0, 0), 100, player);
    engine->StepSeconds(rocket->explodeAfter + 0.1f, 1.0f / 30);
    ASSERT_TRUE(rocket);
    EXPECT_FALSE(rocket->hasCollided);
    EXPECT_TRUE(engine->Find(projectile::kExplosion));
    EXPECT_FLOAT_EQ(player->hp, 100);
    EXPECT_FLOAT_EQ(player->armor, 100);
    engine->StepSeconds(rocket->destroyDelay, 1.0f / 30);
    EXPECT_FALSE(rocket);
}

// Off the stage nothing is ever touched: the removal timer ends every kind.
TEST_F(ExplosiveTest, EveryProjectileIsGoneByItsDespawnTime) {
    float latest = 0;
    for (std::string_view kind : {projectile::kGrenade, projectile::kHeavyGrenade, projectile::kRocket}) {
        ProjectileScript* p = Launch(kind, {500, 0, 0}, Quat::Euler(0, 90, 0), 10, player);
        p->explodeAfter = 100; // the rocket would otherwise end sooner, by its own show
        latest = std::max(latest, p->despawnTime);
    }
    engine->StepSeconds(latest - 0.5f, 1.0f / 30);
    EXPECT_EQ(Count<ProjectileScript>(), 3);
    engine->StepSeconds(0.6f, 1.0f / 30);
    EXPECT_EQ(Count<ProjectileScript>(), 0);
}

// A real launcher fires one grenade, no pellets, at a wall close in front: the blast
// reaches back to its own shooter.
TEST_F(ExplosiveTest, ALaunchersGrenadeHurtsItsOwnShooterAtAWall) {
    Gun* gun = Hold(16);
    GameObject* wall = engine->CreateGameObject("Wall");
    wall->transform().SetPosition({0, 1.5f, 3});
    wall->AddComponent<BoxCollider>()->SetSize({8, 3, 0.4f});
    engine->StepFrames(2);
    gun->OnPointerDownFire();
    engine->StepFrames(1);
    gun->OnPointerUpFire();
    ASSERT_EQ(Count<ProjectileScript>(), 1);
    EXPECT_EQ(Count<ExplodingProjectile>(), 0) << "kinds above 6 make no pellets";
    Ref<ProjectileScript> grenade = engine->FindObjectsOfType<ProjectileScript>()[0];
    engine->StepSeconds(0.5f);
    ASSERT_TRUE(grenade);
    EXPECT_TRUE(grenade->hasCollided);
    EXPECT_GT(grenade->transform().position().z, 2.4f) << "its first contact is the wall, not its shooter";
    EXPECT_LT(player->hp, 100);
    EXPECT_LT(player->armor, 100);
}

} // namespace
} // namespace bf::test
