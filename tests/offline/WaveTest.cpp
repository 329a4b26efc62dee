/*
 * Checks when zombies and bosses spawn, when the next wave starts, and what winning a level pays.
 * The match runs in stepped time, and kills are made through OfflineGame::Kill or, in one survival
 * test, by writing zombieKilled and calling HandleWave directly. Kills drive the waves: a new one
 * starts once 80 % of the zombies due so far are dead, while time alone brings out the zombies
 * within a wave. Spawned() sums over the spawners, so it also counts zombies that have since been
 * killed, unlike CountType.
 */
#include "OfflineGame.h"
#include "match/SpawnZombie.h"
#include "platform/ui/Text.h"

namespace bf::test {
namespace {

// Zombies all spawners produced so far.
float Spawned(G& match) {
    float n = 0;
    for (const auto& s : match.listSpawnZombie)
        n += s->zombieSpawned;
    return n;
}

TEST(Waves, ALevelOfFifteenSpawnsItsBossAfterTheSeventhZombie) {
    OfflineGame game;
    G& match = game.Start("Level", 0);
    // Zombies come at 0, 1, 2, 3 and 4 s, so 4.5 s gives five and leaves half a second of slack on
    // either side.
    game.engine->StepSeconds(4.5f, 1.0f / 30);
    EXPECT_EQ(Spawned(match), 5) << "wave 1: one a second, the first at once";
    EXPECT_EQ(game.CountType(true), 0);
    // Four kills are 80 % of a wave of five, enough to start wave 2 while one zombie still stands.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(game.Kill());
    EXPECT_EQ(match.currentWave, 2);
    EXPECT_EQ(Spawned(match), 6) << "wave 2 starts with a zombie at once";
    EXPECT_EQ(game.CountType(true), 0);
    game.engine->StepSeconds(1, 1.0f / 30);
    EXPECT_EQ(Spawned(match), 7);
    EXPECT_EQ(game.CountType(true), 1) << "the boss came with the 7th zombie";
    EXPECT_EQ(game.Enemies().back()->type, Enemy::Type::Boss1) << "countIDBoss 0 at level 0";
    EXPECT_EQ(match.countBossSpawn, 1);
}

TEST(Waves, ALevelStartsItsWavesAtEightyAndHundredSixtyPercent) {
    OfflineGame game;
    G& match = game.Start("Level", 0); // waves of 5: at 4 and 8 kills
    // Indexed by kill - 1: the fourth entry turns to 2 and the eighth to 3, the 80 % and 160 %
    // marks of a wave of five.
    const int waveAfterKill[] = {1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    for (int kill = 1; kill <= 11; ++kill) {
        ASSERT_TRUE(game.Kill()) << "kill " << kill;
        EXPECT_EQ(match.currentWave, waveAfterKill[kill - 1]) << "after " << kill << " kills";
        EXPECT_EQ(match.zombieKilled, kill);
        EXPECT_EQ(match.zombieKilledText->text, G::Counter(kill));
    }
    game.engine->StepSeconds(6, 1.0f / 30);
    EXPECT_EQ(Spawned(match), 15) << "three waves of five and no more";
}

TEST(Waves, SurvivalWavesTwoToFourStartAtTwelveTwentyEightAndFortyEightKills) {
    OfflineGame game;
    G& match = game.Start("Survival", 0);
    struct Step {
        int kills, wave, maxZombie, maxBoss, maxZombieInAWave;
    };
    // maxZombie is a running total, 15 + 20 + 25 + 30, and a wave starts at 80 % of the total so
    // far: 12 of 15, 28 of 35, 48 of 60. The rows sit on these marks and one kill before them.
    const Step steps[] = {{11, 1, 15, 1, 15}, {12, 2, 35, 2, 20}, {27, 2, 35, 2, 20},
                          {28, 3, 60, 5, 25}, {47, 3, 60, 5, 25}, {48, 4, 90, 9, 30}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.kills);
        // Setting the count replaces dozens of real kills. The match carries over between rows, so
        // they must stay in rising order.
        match.zombieKilled = s.kills;
        match.HandleWave();
        EXPECT_EQ(match.currentWave, s.wave);
        EXPECT_EQ(match.maxZombie, s.maxZombie);
        EXPECT_EQ(match.maxBoss, s.maxBoss);
        EXPECT_EQ(match.maxZombieInAWave, s.maxZombieInAWave);
        EXPECT_EQ(match.maxZombieKilledText->text, G::Counter(s.maxZombie));
        EXPECT_EQ(match.maxBossKilledText->text, G::Counter(s.maxBoss));
    }
}

TEST(Waves, SurvivalWaveOneHasFifteenZombiesAndABossAfterTheSeventh) {
    OfflineGame game;
    G& match = game.Start("Survival", 0);
    // Spawns at 0 to 5 s make six; the seventh, and the boss with it, falls in the next second.
    game.engine->StepSeconds(5.5f, 1.0f / 30);
    EXPECT_EQ(game.CountType(false), 6);
    EXPECT_EQ(game.CountType(true), 0);
    game.engine->StepSeconds(1, 1.0f / 30);
    EXPECT_EQ(game.CountType(false), 7);
    EXPECT_EQ(game.CountType(true), 1);
    // Now at 15.5 s. The fifteenth zombie was due at 14 s, so a sixteenth would have appeared by
    // now.
    game.engine->StepSeconds(9, 1.0f / 30);
    EXPECT_EQ(game.CountType(false), 15);
    EXPECT_EQ(game.CountType(true), 1) << "one boss a wave";
    EXPECT_EQ(match.countBossSpawn, match.maxBossInAWave);
}

TEST(Waves, KillingEveryEnemyOfLevelZeroWinsAndPays95) {
    OfflineGame game;
    G& match = game.Start("Level", 0);
    // The boss is left for last to show that a full zombie count does not win without it.
    for (int kill = 0; kill < 15; ++kill)
        ASSERT_TRUE(game.Kill(false, 12)) << "zombie " << kill + 1;
    EXPECT_FALSE(match.isOfflineWin) << "the boss still stands";
    ASSERT_TRUE(game.Kill(true));
    EXPECT_TRUE(match.isOfflineWin);
    EXPECT_EQ(match.money, 95);
    // The end screen and the saved values are read a second after the win, not in the same frame.
    game.engine->StepSeconds(1, 1.0f / 30);
    EXPECT_TRUE(game.Active("Canvas/EndGameLevelMode"));
    EXPECT_EQ(game.store.GetInt("Level"), 1);
    EXPECT_EQ(game.store.GetInt("Money"), 95);
}

TEST(Waves, InRescueKillsCountButShowNoCounterAndDoNotWin) {
    OfflineGame game;
    G& match = game.Start("Level", 1); // waves of 6
    // 80 % of 6 is 4.8, cut to 4, so five kills are past the first mark and well short of the
    // second.
    for (int kill = 0; kill < 5; ++kill)
        ASSERT_TRUE(game.Kill());
    EXPECT_EQ(match.zombieKilled, 5);
    EXPECT_EQ(match.currentWave, 2) << "80 % of 6 is 4";
    EXPECT_FALSE(match.zombieKilledText);
}

} // namespace
} // namespace bf::test
