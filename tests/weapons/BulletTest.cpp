// Bullets in the real offline gameplay scene: the real bullet template fired at the real
// character templates' hit boxes, and a real gun's shot landing on another character.
#include "GunScene.h"
#include "content/Layers.h"
#include "offline/Enemy.h"
#include "offline/Portal.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/ExplodingProjectile.h"
#include "weapons/ProjectileTemplates.h"

namespace bf::test {
namespace {

struct BulletTest : GunScene {
    // The player's own gun stays quiet: no automatic fire at what the tests put before it.
    void SetUp() override {
        OpenWithPlayer();
        Prefs::Set(key::AutoFire, false);
    }

    // A character that takes hits at once: spawn protection over.
    Player* Target(Vector3 at, int team, float armor = 100) {
        Player* p = Spawn(at, team, "Bot");
        engine->StepFrames(2);
        p->isImmortal = false;
        p->onceTimeImmortal = false;
        p->armor = armor;
        return p;
    }
    static Transform* Box(Player* p, std::string_view tagName) {
        for (Transform* box : p->listBodyCollider->transform().children())
            if (box->gameObject().tag() == tagName)
                return box;
        return nullptr;
    }
    static Vector3 Centre(Player* p, std::string_view tagName) {
        Transform* box = Box(p, tagName);
        return box->TransformPoint(box->gameObject().GetComponent<Collider>()->center());
    }
    // The real bullet template, 4 m in front of `at` along -z, flying at it.
    ExplodingProjectile* Shoot(Vector3 at, float damage, Player* shooter, int idGun = 3) {
        const Vector3 from = at + Vector3{0, 0, -4};
        GameObject* go = engine->Instantiate(projectile::kBullet, from, Quat::LookRotation(at - from));
        auto* bullet = go->GetComponent<ExplodingProjectile>();
        bullet->Arm(damage, shooter, idGun, 0);
        return bullet;
    }
    int Bullets() { return static_cast<int>(engine->FindObjectsOfType<ExplodingProjectile>().size()); }
};

// Body and head, with and without armor, through the one armor rule; the head doubles.
TEST_F(BulletTest, BodyAndHeadHitsTakeTheArmorRule) {
    struct Row {
        const char* box;
        float armor, hpAfter, armorAfter;
    } rows[] = {{"Body", 100, 94, 85}, {"Head", 100, 88, 70}, {"Head", 0, 40, 0}};
    float x = 0;
    for (const Row& row : rows) {
        Player* victim = Target({x += 3, 0, 8}, 1, row.armor);
        Shoot(Centre(victim, row.box), 30, player);
        engine->StepSeconds(0.3f);
        EXPECT_FLOAT_EQ(victim->hp, row.hpAfter) << row.box << " " << row.armor;
        EXPECT_FLOAT_EQ(victim->armor, row.armorAfter) << row.box << " " << row.armor;
    }
    EXPECT_EQ(Bullets(), 0) << "every bullet ends at its hit";
}

// Whom a bullet spares, each with a fresh target: the shooter's team, a protected
// character, and any character when the shooter was never known.
TEST_F(BulletTest, TeammatesProtectedAndUnknownShootersDealNothing) {
    Player* mate = Target({-3, 0, 8}, player->idTeam);
    Player* shielded = Target({0, 0, 8}, 1);
    shielded->isImmortal = true;
    Player* third = Target({3, 0, 8}, 1);
    Shoot(Centre(mate, "Body"), 30, player);
    Shoot(Centre(shielded, "Body"), 30, player);
    Shoot(Centre(third, "Body"), 30, nullptr);
    engine->StepSeconds(0.3f);
    for (Player* p : {mate, shielded, third}) {
        EXPECT_FLOAT_EQ(p->hp, 100);
        EXPECT_FLOAT_EQ(p->armor, 100);
    }
    EXPECT_EQ(shielded->GetComponent<Animator>()->GetLayerPose(1).state, std::string_view("Empty"))
        << "a protected character plays no Hit";
    EXPECT_EQ(Bullets(), 0) << "spared or not, the bullets are removed";
}

// The first lethal hit records its shooter; a later one changes nothing. A shooter gone
// before its bullet lands still keeps its team's rule, and the kill goes to nobody.
TEST_F(BulletTest, TheFirstKillerOnlyAndNoneWhenTheShooterIsGone) {
    Player* other = Target({-6, 0, 0}, 2);
    Player* victim = Target({0, 0, 8}, 1);
    victim->hp = 5;
    Shoot(Centre(victim, "Head"), 30, player, 13);
    engine->StepSeconds(0.3f);
    ASSERT_LE(victim->hp, 0);
    EXPECT_EQ(victim->playerKill.Get(), player);
    EXPECT_EQ(victim->idGunKill, 13);
    EXPECT_TRUE(victim->isHeadshot);
    Shoot(Centre(victim, "Body"), 30, other, 2);
    engine->StepSeconds(0.3f);
    EXPECT_EQ(victim->playerKill.Get(), player);
    EXPECT_EQ(victim->idGunKill, 13);

    Player* late = Target({4, 0, 8}, 1);
    late->hp = 5;
    ExplodingProjectile* orphan = Shoot(Centre(late, "Body"), 30, other, 2);
    Shoot(Centre(late, "Body") + Vector3{0, 0, -1}, 30, nullptr); // keeps the same line of flight
    engine->DestroyImmediate(&other->gameObject());
    EXPECT_EQ(orphan->shooter.idTeam, 2);
    engine->StepSeconds(0.3f);
    EXPECT_LE(late->hp, 0);
    EXPECT_FALSE(late->playerKill);
}

// A bullet tests one hit in its life; with explodeOnTimer it flies on through and ends
// at its timer.
TEST_F(BulletTest, AnExplodeOnTimerBulletHitsOnceAndEndsAtItsTimer) {
    Player* front = Target({0, 0, 8}, 1);
    Player* back = Target({0, 0, 10}, 1);
    ExplodingProjectile* bullet = Shoot(Centre(front, "Body"), 30, player);
    bullet->explodeOnTimer = true;
    bullet->explosionTimer = 0.5f;
    Ref<ExplodingProjectile> alive = bullet;
    engine->StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(front->hp, 94);
    EXPECT_FLOAT_EQ(back->hp, 100) << "a bullet hits at most once";
    EXPECT_TRUE(alive) << "it passed through";
    engine->StepSeconds(0.25f);
    EXPECT_FALSE(alive) << "ended by its timer";
}

TEST_F(BulletTest, TheImpactIsParentedToTheHitBox) {
    Player* victim = Target({0, 0, 8}, 1);
    Shoot(Centre(victim, "Body"), 30, player);
    engine->StepSeconds(0.1f);
    Transform* box = Box(victim, "Body");
    bool found = false;
    for (Transform* child : box->children())
        found |= child->gameObject().name() == projectile::kImpact;
    EXPECT_TRUE(found);
}

// Bullets into the sky hit nothing; their timed removal ends them all.
TEST_F(BulletTest, BulletsFiredIntoTheVoidAreGoneAfterTheirLifetime) {
    for (int i = 0; i < 20; ++i) {
        GameObject* go = engine->Instantiate(projectile::kBullet, {float(i), 2, 0}, Quat::Euler(-80, 0, 0));
        go->GetComponent<ExplodingProjectile>()->Arm(10, player, 0, 0);
    }
    engine->StepSeconds(1);
    EXPECT_EQ(Bullets(), 20);
    engine->StepSeconds(projectile::kBulletLife, 1.0f / 30);
    EXPECT_EQ(Bullets(), 0);
}

// A zombie and a portal take the bullet through their hit rules; a bullet homing on
// nothing (no scene has a "Target") flies straight on.
TEST_F(BulletTest, ZombiesAndPortalsTakeTheHitAndAHomingBulletWithoutTargetFliesStraight) {
    GameObject* zombie = engine->Instantiate("Zombie1", {0, 0, 8}, Quat::identity);
    auto* enemy = zombie->GetComponent<Enemy>();
    GameObject* gate = engine->CreateGameObject("Portal");
    gate->SetTag("Portal");
    gate->SetLayer(layer::Enemy);
    gate->transform().SetPosition({6, 2, 8});
    gate->AddComponent<BoxCollider>()->SetSize({3, 4, 1});
    auto* portal = gate->AddComponent<Portal>();
    engine->StepFrames(2);
    enemy->hp = 100;
    portal->hp = 100;
    ExplodingProjectile* homing = Shoot({0, 1, 8}, 25, player);
    homing->Missile = true;
    Shoot({6, 2, 8}, 40, player);
    engine->StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(enemy->hp, 75);
    EXPECT_FLOAT_EQ(portal->hp, 60);
    EXPECT_EQ(Bullets(), 0);
}

// A real rifle in the player's hand, held on fire, and another team's character put in
// its line, close enough that the recoil's sway stays on the body, once the pose has settled.
TEST_F(BulletTest, ARealGunsShotLandsWithKillCredit) {
    Gun* gun = Hold(0);
    Player* victim = Target({0, 0, -20}, 1);
    victim->hp = 1;
    gun->OnPointerDownFire();
    engine->StepSeconds(0.3f);
    const int before = emitter->shotsFired;
    EXPECT_GT(before, 0);
    const Transform& muzzle = emitter->spawnLocator->transform();
    const Vector3 offset = Centre(victim, "Body") - victim->transform().position();
    victim->GetComponent<Rigidbody>()->SetIsKinematic(true); // held in the line of fire
    victim->transform().SetPosition(muzzle.position() + muzzle.forward() * 3.0f - offset);
    engine->StepSeconds(0.5f);
    gun->OnPointerUpFire();
    EXPECT_GT(emitter->shotsFired, before);
    EXPECT_LE(victim->hp, 0);
    EXPECT_EQ(victim->playerKill.Get(), player);
    EXPECT_EQ(victim->idGunKill, 0);
}

} // namespace
} // namespace bf::test
