#include "CharacterScene.h"
#include "character/EnemyAttacker.h"
#include "character/SkillVolume.h"
#include "content/Layers.h"
#include "platform/physics/SphereCollider.h"

namespace bf::test {
namespace {

struct HealthTest : CharacterScene {
    Player* player = nullptr;
    void SetUp() override {
        OpenStage();
        player = Spawn();
        engine->StepFrames(2);
    }
    bool BodyShown() const { return player->skinMeshPlayer->activeSelf(); }
    bool EffectShown() const { return player->immortalEffect->activeSelf(); }
    void EndProtection() { engine->StepSeconds(4.2f); }
};

// Armor takes half and health a fifth; the part of the armor's half it cannot cover
// comes back doubled.
TEST_F(HealthTest, DamageRuleTable) {
    struct Row {
        float armor, damage, armorAfter, hpLost;
    };
    const Row rows[] = {
        {100, 60, 70, 12}, // covered
        {10, 60, 0, 52},   // 12 + 40
        {1, 60, 0, 70},    // 12 + 58: a little armor costs more than none
        {0, 60, 0, 60},    // no armor
        {30, 60, 0, 12},   // exact cover: only the fifth
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.armor << " armor, " << r.damage << " damage");
        player->hp = 100;
        player->armor = r.armor;
        player->ApplyDamage(r.damage);
        EXPECT_FLOAT_EQ(player->armor, r.armorAfter);
        EXPECT_FLOAT_EQ(100 - player->hp, r.hpLost);
    }
}

TEST_F(HealthTest, SpawnProtectionLastsFourSecondsAndBlinks) {
    EXPECT_TRUE(player->isImmortal);
    // Frames of 0.05 s from the spawn's first frames: hidden below 0.2 s, shown to 0.4 s.
    engine->StepSeconds(0.05f, 0.05f);
    EXPECT_FALSE(BodyShown());
    EXPECT_TRUE(EffectShown());
    engine->StepSeconds(0.2f, 0.05f);
    EXPECT_TRUE(BodyShown());
    EXPECT_FALSE(EffectShown());
    // Only the body hides: the skeleton, the hit boxes and the anchors stay.
    EXPECT_TRUE(player->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_TRUE(player->listBodyCollider->activeSelf());

    player->TakeHit(50, nullptr, 0, false); // weapons skip a protected character
    EXPECT_FLOAT_EQ(player->hp, player->maxHp);
    engine->StepSeconds(3.5f, 0.05f);
    EXPECT_TRUE(player->isImmortal);
    engine->StepSeconds(0.3f, 0.05f);
    EXPECT_FALSE(player->isImmortal);
    EXPECT_TRUE(BodyShown());
    EXPECT_FALSE(EffectShown());
    player->TakeHit(50, nullptr, 0, false);
    EXPECT_FLOAT_EQ(player->hp, player->maxHp - 10);
}

TEST_F(HealthTest, BarsAndTextsShowHealthAndArmor) {
    EndProtection();
    player->TakeHit(60, nullptr, 0, false);
    engine->StepFrames(1);
    EXPECT_EQ(TextOfBar(hpBar), "88/100");
    EXPECT_EQ(TextOfBar(spBar), "70/100");
    EXPECT_FLOAT_EQ(hpBar->sizeDelta.x, 1215 * 0.88f);
    EXPECT_FLOAT_EQ(hpBar->sizeDelta.y, 60);
    player->hp = -20;
    engine->StepFrames(1);
    EXPECT_EQ(TextOfBar(hpBar), "0/100");
    EXPECT_FLOAT_EQ(hpBar->sizeDelta.x, 0);
}

TEST_F(HealthTest, StoredLevelsSetHealthAndArmor) {
    engine->DestroyImmediate(&player->gameObject());
    store.SetInt("LevelHP", 3);
    store.SetInt("LevelArmor", 2);
    player = Spawn();
    engine->StepFrames(2);
    EXPECT_FLOAT_EQ(player->maxHp, 130);
    EXPECT_FLOAT_EQ(player->hp, 130);
    EXPECT_FLOAT_EQ(player->maxArmor, 130);
    EXPECT_EQ(TextOfBar(hpBar), "130/130");
}

// Once a second outside the zone, bypassing armor and protection.
TEST_F(HealthTest, ZoneDamageOnceASecondBypassingArmor) {
    ForceFieldEffect* zone = AddZone({0, 0, -40}, 45);
    match().damageForceField = 7;
    engine->StepSeconds(2.5f, 0.05f);
    EXPECT_EQ(player->forceField.Get(), zone) << "taken from the controller";
    EXPECT_FLOAT_EQ(player->hp, 100); // inside
    zone->radiusForceField = 30;
    engine->StepSeconds(3.0f, 0.05f);
    EXPECT_FLOAT_EQ(player->hp, 100 - 3 * 7);
    EXPECT_FLOAT_EQ(player->armor, 100);
    EXPECT_TRUE(match().isActiveBloodScreen);
}

// Stand-in zombies until the enemies exist: the volume's tag says where the damage comes
// from; enemy volumes hurt through the spawn protection.
TEST_F(HealthTest, EnemyVolumesTable) {
    struct Row {
        const char* tag;
        int depth; // 0: damage on the volume, 1: on its parent, 2: on its grandparent
        bool sphere;
        float damage;
    };
    const Row rows[] = {
        {"AttackBox", 1, false, 20},  {"SkillBox", 1, true, 30},        {"SkillBoxCrab", 2, false, 30},
        {"SkillBoxSeparate", 0, true, 40},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tag);
        player->hp = 100;
        player->armor = 0;
        GameObject* enemy = engine->CreateGameObject("Zombie");
        auto* attacker = enemy->AddComponent<EnemyAttacker>();
        attacker->damageAttack = 20;
        attacker->damageSkill = 30;
        GameObject* parent = r.depth == 2 ? engine->CreateGameObject("Arm", &enemy->transform()) : enemy;
        GameObject* volume = r.depth == 0 ? engine->CreateGameObject("Skill") : engine->CreateGameObject("Volume", &parent->transform());
        if (r.depth == 0)
            volume->AddComponent<SkillVolume>()->damage = 40;
        volume->SetTag(r.tag);
        volume->SetLayer(layer::IgnoreRaycast);
        volume->transform().SetPosition(player->transform().position() + Vector3(0, 1, 0));
        auto* box = volume->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        SphereCollider* sphere = nullptr;
        if (r.sphere) {
            sphere = volume->AddComponent<SphereCollider>();
            sphere->SetIsTrigger(true);
        }
        engine->StepFrames(3);
        EXPECT_FLOAT_EQ(player->hp, 100 - r.damage);
        EXPECT_FALSE(box->enabled());
        if (sphere) {
            EXPECT_FALSE(sphere->enabled());
        }
        engine->DestroyImmediate(r.depth == 0 ? volume : enemy);
    }
}

TEST_F(HealthTest, ALoopVolumeHurtsEveryFifthOfASecond) {
    player->armor = 0;
    GameObject* volume = engine->CreateGameObject("Loop");
    volume->SetTag("SkillBoxLoop");
    volume->SetLayer(layer::IgnoreRaycast);
    volume->AddComponent<SkillVolume>()->damage = 5;
    volume->transform().SetPosition({0, 1, 0});
    volume->AddComponent<BoxCollider>()->SetIsTrigger(true);
    player->timeDamageLoop = 0;
    engine->StepSeconds(1.0f);
    // 0.2 s of stay each time, then the timer restarts: about five ticks a second.
    EXPECT_NEAR(100 - player->hp, 5 * 4.5f, 5 * 1.0f);
}

TEST_F(HealthTest, OfflineDeathLosesTheMatch) {
    EndProtection();
    player->TakeHit(400, nullptr, 3, false);
    engine->StepFrames(2);
    EXPECT_TRUE(player->isDeath);
    EXPECT_FLOAT_EQ(player->hp, 0);
    EXPECT_FALSE(match().isOfflineWin);
    EXPECT_EQ(match().statusGame, G::StatusGame::End);
    EXPECT_TRUE(player->GetComponent<Animator>()->GetBool("Death_b"));
    engine->StepFrames(60);
    EXPECT_EQ(Layer0(*player), "Death");
    // A dead character ignores the controls.
    const Vector3 at = player->transform().position();
    Hold(move, 0, 1);
    engine->StepFrames(30);
    EXPECT_LT(Vec3::Distance(player->transform().position(), at), 0.05f);
}

} // namespace
} // namespace bf::test
