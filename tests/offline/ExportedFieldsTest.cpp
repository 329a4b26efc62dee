// What the automation driver's `objects` command reads of the offline mission objects and
// the bosses' skills.
#include <nlohmann/json.hpp>

#include "OfflineGame.h"
#include "driver/Driver.h"

namespace bf::test {
namespace {

using nlohmann::json;

// The fields of the first active object of `type`.
json Fields(Driver& driver, const char* type) {
    // The driver takes and returns JSON text, so the request is dumped and the reply parsed. A
    // refused command is reported with EXPECT, as ASSERT cannot be used in a function that returns
    // a value.
    json answer = json::parse(driver.Handle(json{{"cmd", "objects"}, {"type", type}}.dump()));
    EXPECT_TRUE(answer["ok"].get<bool>()) << type << ": " << answer.dump();
    for (const json& object : answer["objects"])
        if (object["active"].get<bool>())
            return object["fields"];
    // With no active object the result is null JSON, on which contains() is false, so the callers'
    // name checks fail without throwing.
    return json();
}

TEST(OfflineExports, TheDriverReadsTheMissionObjectsOfEachMission) {
    struct Row {
        int level;
        const char* type;
        std::vector<const char*> names;
    };
    // The level picks the mission whose objects exist: 1 has captives, 2 objects to protect, 3 a
    // portal; the supply props and zombie spawners are read at level 0.
    const Row rows[] = {
        {1, "Captive", {"isArrested", "isDisable"}},
        {2, "ProtectObject", {"hp", "maxHP", "isDestroy", "id"}},
        {3, "Portal", {"hp", "maxHP", "maxZombie", "time", "isDestroy"}},
        {0, "SupportProp", {"type", "isReady", "time"}},
        {0, "SpawnZombie", {"zombieSpawned", "maxSize"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        OfflineGame game;
        game.Start("Level", r.level);
        game.engine->StepFrames(1);
        Driver driver(*game.engine);
        const json fields = Fields(driver, r.type);
        for (const char* name : r.names)
            EXPECT_TRUE(fields.contains(name)) << name << " in " << fields.dump();
        if (std::string(r.type) == "Portal") {
            EXPECT_EQ(fields["hp"], 2150);
            EXPECT_EQ(fields["maxZombie"], 3);
        }
        if (std::string(r.type) == "ProtectObject") {
            EXPECT_EQ(fields["maxHP"], 1050);
            EXPECT_EQ(fields["id"], 0);
        }
        if (std::string(r.type) == "Captive") {
            EXPECT_EQ(fields["isArrested"], true);
        }
        // The same controller names are expected at each level, mission counters such as
        // portalKilled included.
        const json controller = Fields(driver, "GameManager");
        for (const char* name : {"countRescue", "maxRescue", "portalKilled", "maxPortal", "maxBossInAWave",
                                 "countIDBoss", "countBossSpawn"})
            EXPECT_TRUE(controller.contains(name)) << name;
    }
}

TEST(OfflineExports, TheDriverReadsABossSkillInProgress) {
    OfflineGame game;
    game.Start("Level", 0);
    game.engine->StepSeconds(1, 1.0f / 60);
    // Fields returns the first active enemy, so the waves are stopped before the boss is placed to
    // keep new zombies from answering in its place.
    game.StopWaves();
    const Vector3 at = game.match().mainPlayer->transform().position() + Vector3(0, 0, 3);
    Enemy* boss = game.Place("Boss6", at);
    boss->sp = 100;
    // Waits up to 240 frames, 4 s, and stops at the first skill counted, so that the extra 0.1 s
    // below still falls within the first pulse.
    for (int i = 0; i < 240 && boss->countSkill == 0; ++i)
        game.engine->StepSeconds(1.0f / 60, 1.0f / 60);
    game.engine->StepSeconds(0.1f, 1.0f / 60);
    Driver driver(*game.engine);
    const json fields = Fields(driver, "Enemy");
    for (const char* name : {"status", "type", "levelZombie", "distanceAttack", "distanceSkill", "isResistanceEffect",
                             "isActiveRun", "extraSP", "maxTimeAttack", "timeSkill", "isStartSkill",
                             "isDisableEffect", "timeEffect", "countSkill", "timeActiveRun", "skillVolumeOpen"})
        EXPECT_TRUE(fields.contains(name)) << name;
    // The enum reaches the driver as a number, so Boss6 reads 6.
    EXPECT_EQ(fields["type"], 6);
    EXPECT_EQ(fields["countSkill"], 1);
    EXPECT_EQ(fields["isStartSkill"], true);
    EXPECT_EQ(fields["isDisableEffect"], true);
    EXPECT_EQ(fields["skillVolumeOpen"], true) << "the first pulse is on";
    // Boss6's skill damage at level 0, as in the enemy stats table.
    EXPECT_EQ(Fields(driver, "Skill")["damage"], 10);
}

} // namespace
} // namespace bf::test
