// How offline matches end, played in the real scene: survival lost to the zombies' own
// swings, and what a script reads of a running level through the driver's `objects`.
#include <nlohmann/json.hpp>

#include "OfflineGame.h"
#include "character/Player.h"
#include "driver/Driver.h"

namespace bf::test {
namespace {

using nlohmann::json;

TEST(OfflineEnd, SurvivalIsLostByThePlayersDeathAndShowsItsPanel) {
    OfflineGame game;
    G& match = game.Start("Survival", 0);
    game.engine->StepSeconds(1, 1.0f / 30);
    ASSERT_TRUE(match.mainPlayer);
    auto& player = static_cast<Player&>(*match.mainPlayer);
    ASSERT_TRUE(game.Kill()) << "one kill, to read on the panel";
    // The player stands still; the zombies walk up and swing until it falls.
    for (float t = 0; t < 120 && !player.isDeath; t += 0.5f)
        game.engine->StepSeconds(0.5f, 1.0f / 30);
    ASSERT_TRUE(player.isDeath) << "hp " << player.hp << ", armor " << player.armor;
    EXPECT_LT(player.hp, player.maxHp);
    EXPECT_EQ(player.armor, 0) << "the armor went first";
    EXPECT_EQ(match.statusGame, G::StatusGame::End);
    EXPECT_FALSE(match.isOfflineWin);
    const float played = match.timePlayingGameOffline;
    game.engine->StepSeconds(0.5f, 1.0f / 30);
    EXPECT_TRUE(game.Active("Canvas/EndGameSurvivalMode"));
    EXPECT_FALSE(game.Active("Canvas/EndGameLevelMode"));
    EXPECT_EQ(game.TextOf("Canvas/EndGameSurvivalMode/ZombieText"), "001");
    EXPECT_EQ(game.TextOf("Canvas/EndGameSurvivalMode/BossText"), "000");
    EXPECT_EQ(game.TextOf("Canvas/EndGameSurvivalMode/TimeText"), G::ClockText(played));
    EXPECT_EQ(game.TextOf("Canvas/EndGameSurvivalMode/MoneyText"), "MONEY: +5$");
    EXPECT_EQ(game.store.GetInt("Money"), 5);
    EXPECT_EQ(game.store.GetInt("Level"), 0) << "survival raises no level";
}

// The exports a QA script reads while a level runs: the controller's counters and
// budgets, the map, the enemies and the spawners, with the values the setup gave them.
TEST(OfflineEnd, TheDriverReadsTheLevelsExports) {
    OfflineGame game;
    game.Start("Level", 0);
    game.engine->StepSeconds(1.5f, 1.0f / 30);
    ASSERT_TRUE(game.Kill());
    Driver driver(*game.engine);
    auto objects = [&](const char* type) {
        json answer = json::parse(driver.Handle(json{{"cmd", "objects"}, {"type", type}}.dump()));
        EXPECT_EQ(answer.value("ok", false), true) << type << ": " << answer;
        return answer["objects"];
    };

    const json match = objects("GameManager").at(0)["fields"];
    const json expected = {{"typeOffline", 0}, {"levelOffline", 0},  {"maxZombie", 15},   {"maxBoss", 1},
                           {"maxZombieInAWave", 5}, {"maxBossInAWave", 0}, {"currentWave", 1}, {"zombieKilled", 1},
                           {"bossKilled", 0},   {"countIDBoss", 0},   {"isOfflineWin", false}};
    for (const auto& [name, value] : expected.items())
        EXPECT_EQ(match[name], value) << name;
    EXPECT_EQ(objects("MatchNetworkManager").at(0)["fields"]["idMap"], 0);

    const json enemies = objects("Enemy");
    ASSERT_GE(enemies.size(), 2u) << "the one killed lies two seconds, the others stand";
    int dead = 0;
    for (const json& e : enemies) {
        const json& f = e["fields"];
        for (const char* name : {"type", "levelZombie", "status", "hp", "maxHp", "sp", "damageAttack", "damageSkill",
                                 "distanceAttack", "isDeath"})
            EXPECT_TRUE(f.contains(name)) << name;
        EXPECT_EQ(f["type"], 0) << "only zombies before the 7th";
        EXPECT_EQ(f["damageAttack"], 10);
        dead += f["isDeath"].get<bool>();
        EXPECT_EQ(e["position"].size(), 3u);
    }
    EXPECT_EQ(dead, 1);

    const json spawners = objects("SpawnZombie");
    int active = 0, spawned = 0;
    for (const json& s : spawners) {
        if (!s["active"].get<bool>())
            continue;
        ++active;
        EXPECT_EQ(s["fields"]["maxSize"], 5);
        spawned += s["fields"]["zombieSpawned"].get<int>();
    }
    EXPECT_EQ(active, 3) << "spawners 0, 1 and 2 of a numbered level";
    EXPECT_EQ(spawned, static_cast<int>(enemies.size()));
}

} // namespace
} // namespace bf::test
