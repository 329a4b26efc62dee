/*
 * Starts stored games and checks the state the match controller reaches: map, mission, budgets,
 * HUD, spawners, the map root's brief hiding and the local player's arrival. A game is started by
 * writing the mode and level to the store and then opening the scene, so both values must be in
 * place before the open. The first two tests read the state straight after the start, while the
 * last two step the engine through timed events. A table of cases drives the first test, with a
 * helper that counts mission objectives and a probe component that logs activation frames for the
 * third.
 */
#include <set>

#include "OfflineGame.h"
#include "match/SpawnZombie.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace bf::test {
namespace {

using T = G::TypeOffline;

struct SetupCase {
    const char* mode;
    int level;
    // Index into listMap. The numbered rows follow the level modulo 7: level 9 gives 2, and the
    // capped 1000000 gives 1. Survival uses 6 whatever level is stored.
    int idMap;
    // The numbered rows cycle through four missions by the level modulo 4: level 7 leaves 3,
    // Destroy, and level 20 leaves 0, KillAll.
    T type;
    // In the numbered rows a wave is 5 plus the level and the total is three waves: level 9 gives
    // 14 and 42. The boss budget fits one per twenty zombies, rounded down but at least 1, so 42
    // gives 2 and 15 still gives 1.
    int maxZombie, maxZombieInAWave, maxBoss, countIDBoss;
    std::set<int> hudShown;         // children of offlineUI
    int objectives;                 // captives shown, protected objects or portals
    const char* label;              // level panel, numbered levels only
    const char* maxCounter;         // the mission's maximum counter
};

// Captives, protected objects or portals the mission put up.
int Objectives(OfflineGame& game, T type) {
    // KillAll and Survival have no objectives and give 0. Protect and Destroy are counted from the
    // controller's lists, Rescue from the map's own objects.
    G& match = game.match();
    GameObject* root = match.listMap[static_cast<size_t>(game.rooms().idMap)];
    if (type == T::Protect)
        return static_cast<int>(match.listProtectObject.size());
    if (type == T::Destroy)
        return static_cast<int>(match.listPortal.size());
    if (type != T::Rescue)
        return 0;
    int shown = 0;
    // Child 1 of the map root holds the captives. They are counted by activeInHierarchy, so a
    // hidden root or parent would bring the count to 0.
    Transform* captives = root->transform().GetChild(1);
    for (int i = 0; i < captives->childCount(); ++i)
        shown += captives->GetChild(i)->gameObject().activeInHierarchy();
    return shown;
}

TEST(OfflineSetup, TheStoredLevelChoosesMapMissionBudgetAndHud) {
    const SetupCase cases[] = {
        {"Level", 0, 0, T::KillAll, 15, 5, 1, 0, {1, 3}, 0, "1", "15"},
        {"Level", 1, 1, T::Rescue, 18, 6, 1, 1, {1, 4}, 1, "2", "01"},
        {"Level", 2, 2, T::Protect, 21, 7, 1, 2, {1, 5}, 1, "3", "21"},
        {"Level", 3, 3, T::Destroy, 24, 8, 1, 3, {1, 6}, 1, "4", "01"},
        {"Level", 7, 0, T::Destroy, 36, 12, 1, 0, {1, 6}, 1, "8", "01"},
        {"Level", 9, 2, T::Rescue, 42, 14, 2, 2, {1, 4}, 2, "10", "02"},
        {"Level", 10, 3, T::Protect, 45, 15, 2, 3, {1, 5}, 2, "11", "45"},
        {"Level", 20, 6, T::KillAll, 75, 25, 3, 6, {1, 3}, 0, "21", "75"},
        {"Survival", 4, 6, T::Survival, 15, 15, 1, 0, {2, 7}, 0, nullptr, "15"},
        // A tampered "Level": negative reads as 0, huge is capped at 10^6.
        {"Level", -5, 0, T::KillAll, 15, 5, 1, 0, {1, 3}, 0, "1", "15"},
        {"Level", 2000000000, 1, T::KillAll, 3000015, 1000005, 150000, 1, {1, 3}, 0, "1000001", "3000015"},
        // Anything but "Level" plays survival, as the result panel reads it.
        {"Bogus", 3, 6, T::Survival, 15, 15, 1, 0, {2, 7}, 0, nullptr, "15"},
    };
    // Each row gets its own game, so nothing stored or spawned by one row carries into the next,
    // and the trace names the row that failed.
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.level));
        OfflineGame game;
        G& match = game.Start(c.mode, c.level);
        EXPECT_EQ(game.rooms().idMap, c.idMap);
        EXPECT_EQ(match.typeOffline, c.type);
        EXPECT_EQ(match.maxZombie, c.maxZombie);
        EXPECT_EQ(match.maxZombieInAWave, c.maxZombieInAWave);
        EXPECT_EQ(match.maxBoss, c.maxBoss);
        EXPECT_EQ(match.countIDBoss, c.countIDBoss);
        // Children 1 to 7 are checked both ways: a panel missing from the row's set must be
        // hidden, not merely left out.
        for (int i = 1; i <= 7; ++i)
            EXPECT_EQ(game.Active("Canvas/OfflineUI/#" + std::to_string(i)), c.hudShown.count(i) == 1) << "child " << i;
        EXPECT_EQ(Objectives(game, c.type), c.objectives);
        if (c.label) {
            EXPECT_EQ(game.TextOf("Canvas/OfflineUI/#1/#0/#0"), c.label);
        }
        // Kill missions show the zombie budget in one text, such as "15". Rescue and Destroy show
        // the number of objectives in another, padded to two digits, such as "01".
        const bool kills = c.type == T::KillAll || c.type == T::Protect || c.type == T::Survival;
        Text* maximum = kills ? match.maxZombieKilledText.Get() : match.maxRescuePortalText.Get();
        ASSERT_TRUE(maximum);
        EXPECT_EQ(maximum->text, c.maxCounter);
        EXPECT_TRUE(match.listMap[static_cast<size_t>(c.idMap)]->activeSelf());
        for (int id = 0; id < 7; ++id)
            if (id != c.idMap) {
                EXPECT_FALSE(match.listMap[static_cast<size_t>(id)]->activeSelf()) << "map root " << id;
            }
        // The map scene's number is one above the index, so idMap 6 goes with Map7.
        EXPECT_TRUE(game.engine->Find("ListSpawnTeam1")) << "the map scene Map" << c.idMap + 1 << " is loaded";
    }
}

// A numbered level uses three spawners that share its waves, while survival opens eight that hold
// one zombie each. Both halves read the spawners from child 2 of the map root.
TEST(OfflineSetup, SpawnersOfALevelAndOfSurvival) {
    {
        OfflineGame game;
        G& match = game.Start("Level", 3);
        // The sizes are asserted before the loop, because a shorter list would be indexed past its
        // end.
        ASSERT_EQ(match.listSpawnZombie.size(), 3u);
        ASSERT_EQ(match.listPositionSpawn.size(), 3u);
        Transform* spawners = match.listMap[3]->transform().GetChild(2);
        for (int i = 0; i < 3; ++i) {
            Transform* spawner = spawners->GetChild(i);
            EXPECT_EQ(match.listSpawnZombie[static_cast<size_t>(i)].Get(), spawner->gameObject().GetComponent<SpawnZombie>());
            EXPECT_EQ(match.listPositionSpawn[static_cast<size_t>(i)].Get(), &spawner->GetChild(2)->gameObject());
            // The quota equals the level's wave size: 5 + 3 = 8.
            EXPECT_EQ(match.listSpawnZombie[static_cast<size_t>(i)]->maxSize, 8);
            EXPECT_TRUE(spawner->gameObject().activeSelf());
        }
        // Destroy: spawner 0 shows its portal instead of its marker.
        EXPECT_TRUE(spawners->GetChild(0)->GetChild(1)->gameObject().activeSelf());
        EXPECT_FALSE(spawners->GetChild(0)->GetChild(0)->gameObject().activeSelf());
        EXPECT_FALSE(spawners->GetChild(1)->GetChild(1)->gameObject().activeSelf());
        for (int i = 3; i < 8; ++i)
            EXPECT_FALSE(spawners->GetChild(i)->gameObject().activeSelf());
        // The first zombie came out of spawner 0 at once: its bar lost an eighth.
        EXPECT_EQ(match.listSpawnZombie[0]->zombieSpawned, 1);
        // The bar shrinks with the zombies still to come: 7 of 8 left gives 1215 * 7 / 8 =
        // 1063.125. Spawner 1 has sent none, so its bar keeps the full 1215.
        EXPECT_NEAR(match.listSpawnZombie[0]->bar->sizeDelta.x, 1215 * 7.0f / 8, 0.01f);
        EXPECT_NEAR(match.listSpawnZombie[1]->bar->sizeDelta.x, 1215, 0.01f);
    }
    {
        OfflineGame game;
        G& match = game.Start("Survival", 0);
        // Survival leaves listSpawnZombie empty and fills only the positions, so the spawners are
        // reached through the map's hierarchy instead.
        EXPECT_TRUE(match.listSpawnZombie.empty());
        ASSERT_EQ(match.listPositionSpawn.size(), 8u);
        Transform* spawners = match.listMap[6]->transform().GetChild(2);
        for (int i = 0; i < 8; ++i) {
            auto* spawner = spawners->GetChild(i)->gameObject().GetComponent<SpawnZombie>();
            EXPECT_EQ(spawner->maxSize, 1);
            // With a quota of 1, every spawner has already used up its share when the scene has
            // opened.
            EXPECT_EQ(spawner->zombieSpawned, 1);
            EXPECT_TRUE(spawner->gameObject().activeSelf());
            EXPECT_FALSE(spawners->GetChild(i)->GetChild(1)->gameObject().activeSelf());
        }
        EXPECT_FALSE(match.listMap[6]->transform().GetChild(0)->gameObject().activeSelf());
        EXPECT_FALSE(match.listMap[6]->transform().GetChild(1)->gameObject().activeSelf());
    }
}

// Records the frame of each activation change of the object it sits on.
struct ActivationProbe : Component {
    std::vector<int64_t> disabled, enabled;
    // Frame numbers are stored rather than times, so a hide and a show within one frame compare as
    // equal.
    void OnEnable() override { enabled.push_back(Time::frameCount()); }
    void OnDisable() override { disabled.push_back(Time::frameCount()); }
};

TEST(OfflineSetup, TheMapRootIsHiddenForOneEndOfFrameFourSecondsAfterItIsShown) {
    OfflineGame game;
    G& match = game.Start("Level", 1);
    GameObject* root = match.listMap[1];
    auto* probe = root->AddComponent<ActivationProbe>();
    // Drops any entry made as the probe joined the already active root, leaving only the later
    // showing to be counted.
    probe->enabled.clear();
    // The two steps bracket the fourth second: nothing may happen by 3.9, and the change must have
    // come by 4.1.
    game.engine->StepSeconds(3.9f, 1.0f / 60);
    EXPECT_TRUE(probe->disabled.empty());
    game.engine->StepSeconds(0.2f, 1.0f / 60);
    ASSERT_EQ(probe->disabled.size(), 1u);
    ASSERT_EQ(probe->enabled.size(), 1u);
    EXPECT_EQ(probe->enabled[0], probe->disabled[0]) << "shown again at the end of the same frame";
    EXPECT_TRUE(root->activeSelf());
    // This runs on to 9.1 seconds, past a second four-second mark, so a repeating timer would add
    // another entry.
    game.engine->StepSeconds(5, 1.0f / 30);
    EXPECT_EQ(probe->disabled.size(), 1u) << "once";
}

TEST(OfflineSetup, TheLocalPlayerSpawnsOnTeamOneAfterTheSequence) {
    OfflineGame game;
    G& match = game.Start("Level", 0);
    // The player does not exist yet when the scene opens; it arrives within the next 0.8 seconds,
    // so code that needs it must step the engine first.
    EXPECT_FALSE(match.mainPlayer);
    game.engine->StepSeconds(0.8f, 1.0f / 60);
    ASSERT_TRUE(match.mainPlayer);
    EXPECT_EQ(match.mainPlayer->idTeam, 0);
    Transform* spawns = game.engine->Find("ListSpawnTeam1") ? &game.engine->Find("ListSpawnTeam1")->transform() : nullptr;
    ASSERT_TRUE(spawns);
    bool atAChild = false;
    // Any spawn point of the team will do. The distance is kept under 1 instead of exact, which
    // leaves room for a small shift after spawning, and a list without children fails the test.
    for (int i = 0; i < spawns->childCount(); ++i)
        atAChild |= Vec3::Distance(spawns->GetChild(i)->position(), match.mainPlayer->transform().position()) < 1.0f;
    EXPECT_TRUE(atAChild);
}

} // namespace
} // namespace bf::test
