/*
 * Plays levels that have portals and checks a portal's health and wave size by level, its
 * 75-second wave clock, its fall, and the win when the last one is down. A test starts a level
 * through OfflineGame, steps the engine so the portals run, then reads their fields and the
 * match's counters. The tests that count enemies or kills first stop the level's own waves and
 * clear mainPlayer, so that the portal is the source of the zombies. Hits go straight into
 * HandleHit, and their effect on the match is read after a further frame.
 */
#include "OfflineGame.h"
#include "offline/Portal.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"

namespace bf::test {
namespace {

// Keeps the order and length of listPortal, with null for an entry whose object is gone, so an
// index here is also an index there.
std::vector<Portal*> Portals(OfflineGame& game) {
    std::vector<Portal*> found;
    for (const Ref<GameObject>& go : game.match().listPortal)
        found.push_back(go ? go->GetComponent<Portal>() : nullptr);
    return found;
}

std::string TextOf(const Ref<Text>& text) { return text ? text->text : "<none>"; }

TEST(Portal, HealthAndWaveSizeFollowTheLevel) {
    struct Row {
        int level;
        size_t portals;
        float hp;
        int maxZombie;
        const char* text;
    };
    // Health is not one straight line: the first two rows lie 50 a level apart, which would give
    // 4550 at level 51, not 4500.
    const Row rows[] = {{3, 1, 2150, 3, "2150/2150"}, {23, 3, 3150, 6, "3150/3150"}, {51, 3, 4500, 10, "4500/4500"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        OfflineGame game;
        game.Start("Level", r.level);
        game.engine->StepFrames(1);
        std::vector<Portal*> portals = Portals(game);
        ASSERT_EQ(portals.size(), r.portals);
        for (Portal* p : portals) {
            ASSERT_TRUE(p);
            EXPECT_EQ(p->hp, r.hp);
            EXPECT_EQ(p->maxHP, r.hp);
            EXPECT_EQ(p->maxZombie, r.maxZombie);
            EXPECT_EQ(p->maxTime, 75);
            EXPECT_NEAR(p->bar->sizeDelta.x, 1215, 0.01f);
            EXPECT_EQ(TextOf(p->hpText), r.text);
        }
    }
}

TEST(Portal, SendsAWaveEverySeventyFiveSecondsUntilDestroyed) {
    OfflineGame game;
    game.Start("Level", 3);
    game.engine->StepSeconds(1, 1.0f / 30);
    game.StopWaves(true);
    game.match().mainPlayer = nullptr; // the zombies stand: no one to hunt
    Portal* portal = Portals(game).at(0);
    // The second already played has moved the clock, so it is set back for the sums below.
    portal->time = 0;
    game.engine->StepSeconds(37.5f, 0.1f);
    EXPECT_NEAR(portal->barCreateZombie->sizeDelta.x, 1215 * 0.5f, 1215 * 0.01f);
    EXPECT_TRUE(game.Enemies().empty());
    // 37.5 + 37.6 is 75.1 s, just past the period, so the clock has wrapped and reads about 0.1.
    game.engine->StepSeconds(37.6f, 0.1f);
    EXPECT_LT(portal->time, 1) << "the clock restarts after a wave";
    game.engine->StepSeconds(3, 0.1f);
    EXPECT_EQ(game.Enemies().size(), 3u) << "one zombie a second, maxZombie of them";
    // Ends near 153 s: the second wave began at about 150 and has had time for its three zombies.
    game.engine->StepSeconds(75, 0.1f);
    EXPECT_EQ(game.Enemies().size(), 6u);

    portal->HandleHit(portal->hp);
    // Longer than a whole 75 s period, so a working portal would have sent a wave wherever its
    // clock stood.
    game.engine->StepSeconds(80, 0.1f);
    EXPECT_EQ(game.Enemies().size(), 6u) << "a destroyed portal sends no more waves";
}

TEST(Portal, FallsStopsItsParticlesAndGoesAfterAMomentAndTheLastWins) {
    OfflineGame game;
    G& match = game.Start("Level", 23);
    game.engine->StepFrames(1);
    std::vector<Portal*> portals = Portals(game);
    ASSERT_EQ(portals.size(), 3u);
    const int money = match.money;

    // A Ref turns false once the portal is removed, which is checked below; the raw pointer in the
    // vector would dangle.
    Ref<Portal> first = portals[0];
    first->HandleHit(1000);
    EXPECT_EQ(first->hp, 2150);
    EXPECT_NEAR(first->bar->sizeDelta.x, 1215 * 2150 / 3150.0f, 0.01f);
    EXPECT_EQ(TextOf(first->hpText), "2150/3150");
    // More than the 2150 left: health stops at 0 and does not go negative.
    first->HandleHit(5000);
    EXPECT_EQ(first->hp, 0);
    EXPECT_TRUE(first->isDestroy);
    game.engine->StepFrames(1);
    EXPECT_EQ(match.portalKilled, 1);
    EXPECT_EQ(TextOf(match.rescuePortalText), "01");
    Transform& t = first->transform();
    EXPECT_FALSE(t.GetChild(t.childCount() - 1)->gameObject().activeSelf()) << "the core is hidden";
    for (ParticleSystem* p : first->gameObject().GetComponents<ParticleSystem>())
        EXPECT_FALSE(p->isEmitting());
    EXPECT_EQ(match.statusGame, G::StatusGame::Playing) << "two portals stand";
    game.engine->StepSeconds(1.6f, 1.0f / 30);
    EXPECT_FALSE(first) << "removed 1.5 s after its fall";
    EXPECT_FALSE(match.listPortal[0]) << "its entry reads null";

    // A removed portal's null entry counts as destroyed.
    portals[1]->HandleHit(1e6f);
    game.engine->StepFrames(1);
    EXPECT_EQ(match.statusGame, G::StatusGame::Playing);
    portals[2]->HandleHit(1e6f);
    game.engine->StepFrames(1);
    EXPECT_EQ(match.portalKilled, 3);
    EXPECT_TRUE(match.isOfflineWin);
    EXPECT_EQ(match.money - money, 50);
}

TEST(Portal, ItsZombiesCountPastTheLevelsBudgetWithoutACounterOrAWin) {
    OfflineGame game;
    G& match = game.Start("Level", 3);
    game.engine->StepSeconds(1, 1.0f / 30);
    game.StopWaves(true);
    game.match().mainPlayer = nullptr;
    match.zombieKilled = match.maxZombie; // every zombie of the level's own waves fell
    match.bossKilled = match.maxBoss;
    // Just short of 75 s, so the portal's wave is due almost at once.
    Portals(game).at(0)->time = 74.9f;
    for (int kill = 0; kill < 3; ++kill)
        ASSERT_TRUE(game.Kill());
    EXPECT_EQ(match.zombieKilled, match.maxZombie + 3);
    EXPECT_FALSE(match.zombieKilledText) << "Destroy shows no kill counter";
    EXPECT_EQ(match.statusGame, G::StatusGame::Playing) << "kills do not win a Destroy level";
}

} // namespace
} // namespace bf::test
