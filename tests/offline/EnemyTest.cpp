#include "OfflineGame.h"
#include "offline/EnemyPoser.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/RectTransform.h"
#include "profile/Prefs.h"

namespace bf::test {
namespace {

using E = Enemy::Type;

struct StatCase {
    const char* name;
    int level;
    float hp, damageAttack, damageSkill;
};

TEST(Enemy, StatsAtLevelZeroAndTheirCaps) {
    // Health grows by 50 a level for bosses and 10 for zombies up to a cap: Boss4 at level 5 has
    // 1500 + 5 * 50 = 1750, and at level 400 a boss stops at 4000. Attack damage adds 1 a level,
    // also capped. A boss's skill damage keeps its ratio to the attack and drops the fraction, so
    // Boss4 at level 5 gives 35 * 2.5 = 87.5, expected as 87; a zombie's stays 50.
    const StatCase cases[] = {
        {"Zombie1", 0, 100, 10, 50},  {"Zombie3", 0, 100, 10, 50},  {"Boss1", 0, 1500, 30, 75},
        {"Boss2", 0, 1500, 30, 75},   {"Boss3", 0, 1500, 15, 75},   {"Boss4", 0, 1500, 30, 75},
        {"Boss5", 0, 1500, 25, 75},   {"Boss6", 0, 1500, 25, 10},   {"Boss7", 0, 1500, 10, 50},
        {"Zombie2", 5, 150, 15, 50},  {"Boss4", 5, 1750, 35, 87},   {"Boss6", 5, 1750, 30, 12},
        {"Zombie1", 400, 300, 25, 50}, {"Boss1", 400, 4000, 60, 150}, {"Boss3", 400, 4000, 40, 200},
        {"Boss5", 400, 4000, 55, 165}, {"Boss6", 400, 4000, 55, 22},
    };
    for (const StatCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.level));
        OfflineGame game;
        game.Start("Level", c.level);
        Enemy* e = game.Place(c.name, {0, 0, 0});
        ASSERT_TRUE(e);
        EXPECT_EQ(e->hp, c.hp);
        EXPECT_EQ(e->maxHp, c.hp);
        EXPECT_EQ(e->damageAttack, c.damageAttack);
        EXPECT_EQ(e->damageSkill, c.damageSkill);
        EXPECT_EQ(e->maxTimeAttack, e->IsBoss() ? 1 : 2);
        EXPECT_EQ(e->speedRegenSP, 2);
        // Skill points per point of damage are set so that losing k percent of full health would
        // earn 100. At level 0 k is 70, so a boss with 1500 health earns 100 / 1050, about 0.095 a
        // point; from level 35 on k stays at 35, which doubles the rate for the same health.
        const float k = std::max(70 - c.level < 36 ? 35 : 70 - c.level, 0);
        EXPECT_FLOAT_EQ(e->extraSP, 100 / (c.hp * k / 100));
        EXPECT_NEAR(e->hpBar->sizeDelta.x, 1215, 0.01f);
    }
}

TEST(Enemy, TheHitRuleDrawsTheBarsAndTheDeadIgnoreHits) {
    OfflineGame game;
    game.Start("Level", 0);
    Ref<Enemy> boss = game.Place("Boss1", {40, 0, 40});
    boss->HandleHit(300);
    game.engine->StepFrames(1);
    EXPECT_EQ(boss->hp, 1200);
    EXPECT_NEAR(boss->hpBar->sizeDelta.x, 1215 * 0.8f, 0.01f);
    // 300 damage earns about 28.6 points at level 0. Only a lower bound is checked, because
    // regeneration in the same frame may already have added a little.
    EXPECT_GT(boss->sp, 300 * boss->extraSP - 0.01f);
    EXPECT_NEAR(boss->skillBar->sizeDelta.x, 1215 * boss->sp / 100, 1.0f) << "drawn before this frame's regeneration";
    boss->HandleHit(5000);
    game.engine->StepFrames(1);
    EXPECT_TRUE(boss->isDeath);
    EXPECT_EQ(boss->hp, 0);
    EXPECT_EQ(game.match().bossKilled, 1);
    EXPECT_EQ(game.match().money, 20);
    // Without the dead check this hit could take health to -10 or count the same kill twice.
    boss->HandleHit(10);
    game.engine->StepFrames(1);
    EXPECT_EQ(boss->hp, 0) << "the dead ignore hits";
    EXPECT_EQ(game.match().bossKilled, 1);
    EXPECT_TRUE(boss->transform().GetChild(1)->gameObject().GetComponents<BoxCollider>().empty())
        << "no hit colliders once dead";
    game.engine->StepSeconds(2.1f, 1.0f / 30);
    EXPECT_FALSE(boss) << "removed 2 s after its death";
}

TEST(Enemy, TemplatesKeepTheLayoutTheWeaponsAndVolumesRelyOn) {
    OfflineGame game;
    game.Start("Level", 0);
    for (const char* name : {"Zombie1", "Zombie2", "Zombie3", "Boss1", "Boss2", "Boss3", "Boss4", "Boss5", "Boss6", "Boss7"}) {
        SCOPED_TRACE(name);
        Enemy* e = game.Place(name, {30, 0, 30});
        Transform& t = e->transform();
        // The hit colliders are reached by index, here and in the death test, so reordering a
        // template's children breaks the lookup even when the names stay.
        EXPECT_EQ(t.GetChild(1)->gameObject().tag(), "Enemy");
        EXPECT_FALSE(t.GetChild(1)->gameObject().GetComponents<BoxCollider>().empty());
        GameObject* attack = t.Find("AttackBox") ? &t.Find("AttackBox")->gameObject() : nullptr;
        ASSERT_TRUE(attack);
        EXPECT_EQ(attack->tag(), "AttackBox");
        EXPECT_EQ(attack->transform().parent(), &t);
        EXPECT_TRUE(t.Find("Canvas"));
        EXPECT_TRUE(e->hpBar && e->skillBar);
        EXPECT_TRUE(e->GetComponent<Rigidbody>() && e->GetComponent<Rigidbody>()->isKinematic());
        if (e->type == E::Boss1 || e->type == E::Boss3 || e->type == E::Boss4 || e->type == E::Boss7) {
            EXPECT_EQ(t.GetChild(4)->gameObject().name(), "Effect");
        }
        const AnimatorController* c = e->animator->controller();
        for (const char* state : {"IdleNormal", "IdleBattle", "WalkFWD", "Run", "Attack01", "Attack02", "Attack03",
                                  "Die", "Death_01", "Death_02"})
            EXPECT_GE(c->FindState(0, AnimatorController::StringToHash(state)), 0) << state;
        EXPECT_GE(c->FindState(1, AnimatorController::StringToHash("Hit")), 0);
        game.engine->DestroyImmediate(&e->gameObject());
    }
}

// A zombie 20 units from a still stand-in player.
struct Hunt {
    OfflineGame game;
    Enemy* zombie = nullptr;
    explicit Hunt(int levelZombie = 0, float distance = 20) {
        game.Start("Level", 0);
        game.engine->StepSeconds(1, 1.0f / 60); // the local player is in
        StandInCharacter* player = game.AddCharacter(0);
        player->transform().SetPosition({200, 0, 200});
        game.match().mainPlayer = player;
        zombie = game.Place("Zombie1", {200, 0, 200 + distance});
        zombie->levelZombie = static_cast<Enemy::LevelZombie>(levelZombie);
    }
};

TEST(EnemyBrain, NoMovementOrderBeforeTwoSecondsInMoveThenSpeedsByLevel) {
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        Hunt hunt(level);
        Enemy* z = hunt.zombie;
        // 1.9 s and then 0.2 s more put one check on each side of the two second wait. Once
        // moving, level 3 for example runs at 3 + 3 = 6 with the animator at 1 + 1.5 = 2.5 times
        // speed.
        hunt.game.engine->StepSeconds(1.9f, 1.0f / 60);
        EXPECT_EQ(z->status, Enemy::Status::Move);
        EXPECT_FALSE(z->animator->GetBool("Walk"));
        EXPECT_EQ(z->nav->speed(), 0);
        hunt.game.engine->StepSeconds(0.2f, 1.0f / 60);
        EXPECT_TRUE(z->animator->GetBool("Walk"));
        EXPECT_EQ(z->nav->speed(), 3.0f + static_cast<float>(level));
        EXPECT_EQ(z->animator->speed, 1.0f + 0.5f * static_cast<float>(level));
        EXPECT_EQ(z->timeMove, z->maxTimeMove);
    }
}

TEST(EnemyBrain, AHitStopsTheZombieUntilTheReactionEnds) {
    Hunt hunt;
    Enemy* z = hunt.zombie;
    hunt.game.engine->StepSeconds(0.5f, 1.0f / 60);
    ASSERT_EQ(z->status, Enemy::Status::Move);
    z->HandleHit(10);
    hunt.game.engine->StepFrames(1);
    EXPECT_TRUE(z->isHitAnimation);
    EXPECT_EQ(z->status, Enemy::Status::Idle);
    // Takes health like the first, 100 - 10 - 10 = 80, but must not keep the zombie stopped past
    // the checks 0.7 s later.
    z->HandleHit(10); // again during the reaction
    hunt.game.engine->StepSeconds(0.2f, 1.0f / 60);
    EXPECT_EQ(z->status, Enemy::Status::Idle) << "no move while the reaction plays";
    hunt.game.engine->StepSeconds(0.5f, 1.0f / 60);
    EXPECT_FALSE(z->isHitAnimation);
    EXPECT_EQ(z->status, Enemy::Status::Move);
    EXPECT_EQ(z->hp, 80);
}

TEST(EnemyBrain, AnAttackingZombieSwingsAtOnceAndShowsNoHitReaction) {
    Hunt hunt(0, 2);
    Enemy* z = hunt.zombie;
    hunt.game.engine->StepFrames(10); // past the short cross-fade
    EXPECT_TRUE(z->animator->GetCurrentAnimatorStateInfo(0).IsName("Attack01")) << "the first swing is ready";
    EXPECT_FALSE(z->animator->GetBool("Attack")) << "the order was taken";
    auto* box = z->transform().Find("AttackBox")->gameObject().GetComponent<BoxCollider>();
    EXPECT_TRUE(box->enabled());
    EXPECT_TRUE(z->isResistanceEffect);
    z->HandleHit(10);
    hunt.game.engine->StepFrames(1);
    EXPECT_FALSE(z->isHitAnimation);
    // The frames already run count toward kSwingTime, so this step ends just past the swing
    // although it is 0.05 s shorter.
    hunt.game.engine->StepSeconds(Enemy::kSwingTime - 0.05f, 1.0f / 60);
    EXPECT_FALSE(box->enabled()) << "off between swings, so each swing enters again";
    hunt.game.engine->StepSeconds(1.6f, 1.0f / 60);
    EXPECT_TRUE(box->enabled()) << "the next swing after maxTimeAttack";
}

TEST(EnemyPose, EachStateMovesTheFigureItsOwnWay) {
    OfflineGame game;
    game.Start("Level", 0);
    Enemy* boss = game.Place("Boss3", {30, 0, 30});
    auto* poser = boss->GetComponent<EnemyPoser>();
    ASSERT_TRUE(poser);
    using J = FigurePoser::Joint;
    for (J j : {J::Hips, J::Spine, J::ShoulderL, J::ShoulderR, J::UpLegL, J::UpLegR})
        ASSERT_TRUE(poser->joints[j]) << FigurePoser::JointName(j);
    // The pose a third of the way through `state`.
    auto pose = [&](const char* state) {
        // Play sets the state and its normalized time; the frame after it lets the poser write the
        // joint angles that are then read.
        boss->animator->Play(state, 0, 0.33f);
        game.engine->StepFrames(1);
        std::vector<Vector3> angles;
        for (J j : {J::Figure, J::Spine, J::ShoulderL, J::ShoulderR, J::UpLegL, J::LegL})
            angles.push_back(poser->joints[j]->transform().localEulerAngles());
        return angles;
    };
    const char* states[] = {"IdleNormal", "WalkFWD", "Run", "Attack01", "Attack02", "Attack03", "Die"};
    std::vector<std::vector<Vector3>> poses;
    for (const char* state : states)
        poses.push_back(pose(state));
    for (size_t a = 0; a < poses.size(); ++a)
        for (size_t b = a + 1; b < poses.size(); ++b) {
            // Sums how far the six joints differ, in degrees, so two poses may share several
            // joints and still pass if a few differ clearly. The seven states give 21 pairs.
            float apart = 0;
            for (size_t j = 0; j < poses[a].size(); ++j)
                apart += glm::length(poses[a][j] - poses[b][j]);
            EXPECT_GT(apart, 5) << states[a] << " and " << states[b] << " look alike";
        }
    boss->animator->Play("Hit", 1, 0.3f); // the flinch adds to whatever layer 0 shows
    // Index 1 is the spine. pose() steps just one frame, so the flinch begun at 0.3 is still
    // playing when it is read.
    const Vector3 flinched = pose("IdleNormal")[1];
    // Long enough for the flinch to end; the pose is then taken at the same point of the same
    // state, so the difference left is the flinch alone.
    game.engine->StepSeconds(0.6f, 1.0f / 60);
    EXPECT_GT(glm::length(flinched - pose("IdleNormal")[1]), 5);
}

} // namespace
} // namespace bf::test
