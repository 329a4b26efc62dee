// The room manager's random lists: the weapon ids and item points of the ground guns.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "match/MatchNetworkManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace bf::test {
namespace {

struct RoomLists : ::testing::Test {
    Engine engine{EngineOptions{3, true}};
    EngineScope scope{engine};
    MatchNetworkManager* rooms = engine.CreateGameObject("MatchNetworkManager")->AddComponent<MatchNetworkManager>();

    void GunPoints(int n) {
        GameObject* list = engine.CreateGameObject("listSpawnWeapon");
        for (int i = 0; i < n; ++i)
            engine.CreateGameObject("Point", &list->transform());
        rooms->listSpawnWeapon = list;
    }
};

TEST_F(RoomLists, FortyGunsHoldEveryWeaponIdOnFortyDistinctPoints) {
    GunPoints(48);
    rooms->CreateListIDWeaponSpawn(40);
    rooms->CreateListIDSpawn(40);
    const std::vector<int>& ids = rooms->listIDWeaponSpawn;
    ASSERT_EQ(ids.size(), 40u);
    // A random order of all 21, then 19 distinct ones.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.begin() + 21).size(), 21u);
    EXPECT_EQ(std::set<int>(ids.begin() + 21, ids.end()).size(), 19u);
    EXPECT_TRUE(std::all_of(ids.begin(), ids.end(), [](int id) { return id >= 0 && id <= 20; }));
    const std::set<int> points(rooms->listIDSpawn.begin(), rooms->listIDSpawn.end());
    EXPECT_EQ(rooms->listIDSpawn.size(), 40u);
    EXPECT_EQ(points.size(), 40u);
    EXPECT_LT(*points.rbegin(), 48);
}

// More distinct numbers than there are would be drawn for ever: the list stops at all of them.
TEST_F(RoomLists, ListsAskingForMoreThanThereAreStopAtAll) {
    const struct {
        int maxValue, maxList;
        size_t size;
    } cases[] = {{5, 40, 5}, {21, 21, 21}, {21, 0, 1}, {1, 3, 1}, {0, 3, 0}, {-4, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.maxValue << " " << c.maxList);
        rooms->listUnique.clear();
        rooms->RandomListUnique(c.maxValue, c.maxList);
        EXPECT_EQ(rooms->listUnique.size(), c.size);
        EXPECT_EQ(std::set<int>(rooms->listUnique.begin(), rooms->listUnique.end()).size(), c.size);
    }
    GunPoints(7);
    rooms->CreateListIDSpawn(40);
    EXPECT_EQ(rooms->listIDSpawn.size(), 7u) << "a map with 7 gun points places 7";
}

} // namespace
} // namespace bf::test
