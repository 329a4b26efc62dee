/*
 * Plays the bosses' skills in a real offline level and measures them frame by frame: when a skill
 * clock starts, when its damage volume is open, what the player loses and what is left afterwards.
 * BossStage sets up a player and one boss whose full skill bar starts the cast, and Record turns
 * the cast into a list of frames that the tests search. Times are compared with a small tolerance,
 * since the game advances in whole frames.
 */
#include <cmath>

#include "OfflineGame.h"
#include "character/Player.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"

namespace bf::test {
namespace {

using E = Enemy::Type;
// At this step the tolerance of 2 * kFrame used below is about 0.033 s.
constexpr float kFrame = 1.0f / 60;

// Level 0 on its own map, without waves: the real local player, made sturdy so that
// every hit it takes is counted in full (no armor, health far above any skill), and one
// boss `distance` in front of it, facing it, with a full skill bar and no melee damage.
struct BossStage {
    OfflineGame game;
    Player* player = nullptr;
    // A Ref rather than a plain pointer, so that code such as Record can test whether the boss
    // still exists.
    Ref<Enemy> boss;

    // If no player is found the constructor returns early and `boss` stays empty, so tests must
    // not assume that a stage was fully built.
    BossStage(const char* name, float distance) {
        game.Start("Level", 0);
        game.engine->StepSeconds(1, kFrame);
        game.StopWaves();
        player = dynamic_cast<Player*>(game.match().mainPlayer.Get());
        EXPECT_TRUE(player);
        if (!player)
            return;
        player->armor = 0;
        player->maxHp = player->hp = 100000;
        const Transform& p = player->transform();
        Vector3 at = p.position() + p.forward() * distance;
        // `at` is both the wanted point and the result: the boss is placed on the nav mesh near
        // that point, so the real distance can differ a little from `distance`.
        game.engine->Get<NavMesh>()->SamplePosition(at, 2, at);
        boss = game.Place(name, at);
        boss->transform().SetRotation(Quat::LookRotation(p.position() - at));
        boss->damageAttack = 0;
        // Set last, once the boss is placed and turned. The cast begins in the frames stepped
        // after this.
        boss->sp = 100;
    }
    void Step(int frames = 1) { game.engine->StepSeconds(kFrame * static_cast<float>(frames), kFrame); }
    // Counts from the health set in the constructor, so it is the total since the stage was built;
    // a test that wants one phase takes a difference.
    float Damage() const { return 100000 - player->hp; }
    bool VolumeOpen() const {
        // A boss may have no skill collider at a given moment; that counts as closed.
        Collider* c = boss->SkillCollider();
        return c && c->enabled();
    }
};

// The frames of one cast, from the one the boss entered Skill, until `seconds` later.
struct Frame {
    float t;          // since the boss entered Skill
    float timeSkill;  // its skill clock
    bool inSkill, started, open;
    float damage;
};
// Steps the game until the cast ends, `seconds` have passed since it began, or the frame budget
// runs out. For 6 s the budget is about 360 + 120 frames, which leaves some 2 s for the cast to
// start. The result is empty if it never does.
std::vector<Frame> Record(BossStage& s, float seconds) {
    std::vector<Frame> frames;
    // Negative means the cast has not begun; the first frame in Skill becomes time 0.
    float t = -1;
    for (int i = 0; i < static_cast<int>(seconds / kFrame) + 120 && t < seconds; ++i) {
        s.Step();
        if (!s.boss)
            break;
        const bool inSkill = s.boss->status == Enemy::Status::Skill;
        if (t < 0 && !inSkill)
            continue;
        if (t >= 0 && !inSkill) { // the cast is over
            // One closing frame is kept with inSkill false, so that callers can read the final
            // clock and total damage from frames.back().
            frames.push_back({t + kFrame, s.boss->timeSkill, false, s.boss->isStartSkill, s.VolumeOpen(), s.Damage()});
            break;
        }
        t = t < 0 ? 0 : t + kFrame;
        frames.push_back({t, s.boss->timeSkill, inSkill, s.boss->isStartSkill, s.VolumeOpen(), s.Damage()});
    }
    return frames;
}

// The clock values at which the volume was open, as [first, last].
std::pair<float, float> OpenSpan(const std::vector<Frame>& frames) {
    // -1 marks "not seen yet", as 0 is a valid clock value. If the volume never opens, both ends
    // stay -1 and the caller's comparison fails.
    float first = -1, last = -1;
    for (const Frame& f : frames)
        if (f.open && f.inSkill) {
            if (first < 0)
                first = f.timeSkill;
            last = f.timeSkill;
        }
    return {first, last};
}

TEST(BossSkills, TimelinesVolumesAndDamageAtLevelZero) {
    struct Row {
        const char* name;
        // Two distances are needed because a hit switches the volume off: the near stage measures
        // damage, the far one the full open span.
        float near, far;          // in reach of the volume; casting, but out of its reach
        bool waitsForAttackState; // the clock starts at the cast state
        float open, close;        // skill clock of the volume's collider; close -1: the cast ends first
        float castEnd;            // skill clock at which the cast ends
        float damage;             // what the volume dealt the player in reach
    };
    const Row rows[] = {
        {"Boss3", 2.5f, 10, false, 1.0f, 3.0f, 3.0f, 75},
        {"Boss4", 2.5f, 10, true, 0.3f, 1.5f, 3.0f, 75},
        {"Boss5", 4.0f, 4, true, 1.4f, -1, 2.0f, 75}, // its strike falls where the target stands
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        {
            BossStage s(r.name, r.near);
            ASSERT_TRUE(s.boss);
            // Six seconds outlast the longest cast in the table, 3 s, so the last frame recorded
            // should be the closing one.
            const std::vector<Frame> frames = Record(s, 6);
            ASSERT_FALSE(frames.empty()) << "the full bar starts a cast";
            // The comparison is with the exact figure, so a second hit, 150 in all, would fail it.
            EXPECT_FLOAT_EQ(frames.back().damage, r.damage) << "one hit: the contact switches the volume off";
            EXPECT_FALSE(frames.back().inSkill);
            EXPECT_NEAR(frames.back().timeSkill, r.castEnd, 2 * kFrame) << "the clock keeps its last value";
            EXPECT_EQ(s.boss->sp, 0);
        }
        BossStage s(r.name, r.far);
        const std::vector<Frame> frames = Record(s, 6);
        const auto [first, last] = OpenSpan(frames);
        EXPECT_NEAR(first, r.open, 2 * kFrame);
        // Boss5 has no closing time to compare, because its row gives -1.
        if (r.close > 0) {
            EXPECT_NEAR(last, r.close, 2 * kFrame);
        }
        for (const Frame& f : frames)
            if (f.open && r.waitsForAttackState) {
                EXPECT_TRUE(f.started) << "opened before the cast state at " << f.t;
            }
    }
}

TEST(BossSkills, Boss4AndBoss6StartTheirClocksOnlyInAttack02AndBoss5InAttack03) {
    for (const char* name : {"Boss4", "Boss5", "Boss6"}) {
        SCOPED_TRACE(name);
        BossStage s(name, 4);
        const char* state = std::string(name) == "Boss5" ? "Attack03" : "Attack02";
        bool sawWaiting = false;
        // Allows 60 frames, one second, for the cross-fade into the cast state.
        for (int i = 0; i < 60 && !s.boss->isStartSkill; ++i) {
            s.Step();
            if (s.boss->status == Enemy::Status::Skill && !s.boss->isStartSkill) {
                sawWaiting = true;
                // Being in Skill is not enough to run the clock; it has to stay at 0 until
                // isStartSkill is set.
                EXPECT_EQ(s.boss->timeSkill, 0);
            }
        }
        EXPECT_TRUE(sawWaiting) << "the cross-fade comes first";
        ASSERT_TRUE(s.boss->isStartSkill);
        EXPECT_TRUE(s.boss->animator->GetCurrentAnimatorStateInfo(0).IsName(state));
    }
}

TEST(BossSkills, Boss6PulsesForSixSecondsAndHurtsEveryFifthOfASecondInside) {
    BossStage s("Boss6", 3);
    // The pulses begin some time into the cast, so up to 200 frames, about 3.3 s, are stepped
    // before measuring.
    for (int i = 0; i < 200 && !s.boss->skillBoss6->activeSelf(); ++i)
        s.Step();
    ASSERT_TRUE(s.boss->skillBoss6->activeSelf());
    // Damage taken before the measured window is subtracted later.
    const float before = s.Damage();
    float onTime = 0, wrong = 0;
    // Stops just short of six seconds. The third pulse closes at about 5.2 s, so the window still
    // holds all the open time: 3 x 1.2 = 3.6 s.
    for (float t = 0; t < 5.9f; t += kFrame) {
        s.Step();
        const bool open = s.VolumeOpen();
        onTime += open ? kFrame : 0;
        // The remainder is the place within a 2 s pulse: an effect time of 4.5 gives 0.5, which
        // must be open, and 3.4 gives 1.4, which must be closed. The gaps around 0, 1.2 and 2 are
        // not judged, as a frame may fall on either side of a switch.
        if (std::fmod(s.boss->timeEffect, 2.0f) > 0.05f && std::fmod(s.boss->timeEffect, 2.0f) < 1.15f && !open)
            wrong += kFrame;
        if (std::fmod(s.boss->timeEffect, 2.0f) > 1.25f && std::fmod(s.boss->timeEffect, 2.0f) < 1.95f && open)
            wrong += kFrame;
    }
    EXPECT_NEAR(onTime, 3.6f, 0.1f) << "1.2 s on of every 2 s";
    EXPECT_EQ(wrong, 0);
    const float dealt = s.Damage() - before;
    EXPECT_EQ(std::fmod(dealt, 10.0f), 0) << "10 a tick";
    // 3.6 s at a tick every 0.2 s is 18 ticks, so 180 damage; the tolerance allows four ticks more
    // or fewer.
    EXPECT_NEAR(dealt, 10 * 3.6f / 0.2f, 40) << "a tick every 0.2 s while on";
    s.game.engine->StepSeconds(0.3f, kFrame);
    EXPECT_FALSE(s.boss->skillBoss6->activeSelf()) << "hidden once the last pulse ends";
    EXPECT_EQ(s.boss->countSkill, 0);
}

TEST(BossSkills, Boss5StrikesAtTheTargetsGroundAndTheStrikeGoesAfterItsTime) {
    BossStage s("Boss5", 5);
    for (int i = 0; i < 200 && !s.boss->isStartSkill; ++i)
        s.Step();
    // The target is off the ground (as on an upper floor) when the strike comes.
    OfflineGame::Teleport(*s.player, s.player->transform().position() + Vector3(0, 4, 0));
    for (int i = 0; i < 200 && !s.boss->goSkill; ++i)
        s.Step();
    // Confirms that the player is still raised when the strike appears; otherwise the ground check
    // below would prove nothing.
    EXPECT_GT(s.player->transform().position().y, 2);
    // Keeps its own Ref to the strike, which turns false when the object is destroyed, whatever
    // the boss does with goSkill.
    Ref<GameObject> strike = s.boss->goSkill;
    ASSERT_TRUE(strike);
    const Vector3 p = s.player->transform().position(), at = strike->transform().position();
    EXPECT_NEAR(at.x, p.x, 0.01f);
    EXPECT_NEAR(at.z, p.z, 0.01f);
    EXPECT_EQ(at.y, 0) << "on the ground, whatever the target stands on";
    EXPECT_NEAR(s.boss->timeSkill, Enemy::kBoss5Create, 2 * kFrame);
    s.game.engine->StepSeconds(Enemy::kBoss5StrikeLife + 0.05f, kFrame);
    EXPECT_FALSE(strike);
}

TEST(BossSkills, Boss1VanishesAndReappearsSixUnitsInFrontOfThePlayerReadyToSwing) {
    BossStage s("Boss1", 8);
    // Recording for 0.6 s ends after the boss has vanished at 0.5 s and before it returns.
    std::vector<Frame> frames = Record(s, 0.6f);
    ASSERT_FALSE(frames.empty());

    EXPECT_FALSE(s.boss->transform().GetChild(0)->gameObject().activeSelf()) << "gone at 0.5 s";
    EXPECT_FALSE(s.boss->transform().GetChild(1)->gameObject().activeSelf());
    EXPECT_TRUE(s.boss->transform().GetChild(4)->gameObject().activeSelf()) << "the effect shows";
    // Brings the time to about 0.72 s after the cast began, by which point the boss must be back.
    s.game.engine->StepSeconds(0.12f, kFrame);
    EXPECT_NE(s.boss->status, Enemy::Status::Skill);
    EXPECT_TRUE(s.boss->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_TRUE(s.boss->transform().GetChild(1)->gameObject().activeSelf());
    const Transform& p = s.player->transform();
    Vector3 expected = p.position() + p.forward() * 6.0f;
    // The expected point goes through a mesh search with the boss's own radius, since the raw
    // point six units ahead may not lie on the mesh.
    s.game.engine->Get<NavMesh>()->SamplePosition(expected, Enemy::kTeleportSearch, expected);
    const Vector3 at = s.boss->transform().position();
    EXPECT_NEAR(at.x, expected.x, 0.2f);
    EXPECT_NEAR(at.z, expected.z, 0.2f);
    EXPECT_GE(s.boss->timeAttack, s.boss->maxTimeAttack - 0.1f) << "its swing is ready";
    s.game.engine->StepSeconds(1.8f, kFrame);
    EXPECT_FALSE(s.boss->transform().GetChild(4)->gameObject().activeSelf()) << "the effect goes at 1.8 s";
}

TEST(BossSkills, Boss1StaysWhereItStoodWhenNoMeshIsNearThePointInFrontOfThePlayer) {
    BossStage s("Boss1", 8);
    const Vector3 stood = s.boss->transform().position();
    // Moved before the first step, so the boss finds the player far away when it looks for a place
    // to reappear.
    OfflineGame::Teleport(*s.player, {900, 0, 900}); // far outside the arena
    // One second covers both the vanishing and the return, so the child checked below has had time
    // to be hidden and shown again.
    s.game.engine->StepSeconds(1, kFrame);
    EXPECT_NEAR(Vec3::Distance(s.boss->transform().position(), stood), 0, 0.5f);
    EXPECT_TRUE(s.boss->transform().GetChild(0)->gameObject().activeSelf()) << "and shows again";
}

TEST(BossSkills, Boss2ChargesAtFifteenForSixSeconds) {
    BossStage s("Boss2", 25);
    s.Step();
    EXPECT_TRUE(s.boss->isActiveRun);
    EXPECT_EQ(s.boss->sp, 0);
    EXPECT_NE(s.boss->status, Enemy::Status::Skill) << "its skill is the charge";
    // Together with the first step this is a little over 2 s into the charge, when the speed and
    // the animation should have settled.
    s.game.engine->StepSeconds(2.1f, kFrame);
    EXPECT_EQ(s.boss->nav->speed(), 15);
    EXPECT_TRUE(s.boss->animator->GetBool("Run"));
    EXPECT_TRUE(s.boss->transform().GetChild(4)->gameObject().activeSelf()) << "its dust trail";
    // 2.1 + 3.9 s plus the first frame comes to just over six seconds, so the charge has only just
    // ended.
    s.game.engine->StepSeconds(3.9f, kFrame);
    EXPECT_FALSE(s.boss->isActiveRun);
    s.Step(2);
    // The boss may be in some other status by now, so the walking speed is checked only if it is
    // moving.
    if (s.boss->status == Enemy::Status::Move) {
        EXPECT_EQ(s.boss->nav->speed(), 3);
    }
    EXPECT_FALSE(s.boss->transform().GetChild(4)->gameObject().activeSelf());
}

} // namespace
} // namespace bf::test
