// Lists of live objects: destroyed entries vanish from counts, indices and loops, and a
// loop body may change the list or destroy what it visits.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/RefList.h"

namespace bf::test {
namespace {

class RefListTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{.seed = 1}};
    GameObject* Make(const char* name) { return engine.CreateGameObject(name); }
    std::vector<std::string> Names(const RefList<GameObject>& list) {
        std::vector<std::string> out;
        for (GameObject* go : list)
            out.push_back(go->name());
        return out;
    }
};

TEST_F(RefListTest, DestroyedEntriesLeaveCountsIndicesAndLoops) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    GameObject* c = Make("c");
    RefList<GameObject> list;
    for (GameObject* go : {a, b, static_cast<GameObject*>(nullptr), c})
        list.Add(go);
    EXPECT_EQ(list.Count(), 3);

    engine.DestroyImmediate(b);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.At(1), c);
    EXPECT_EQ(list.At(2), nullptr);
    EXPECT_EQ(list.At(-1), nullptr);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(list.Contains(a));
    EXPECT_FALSE(list.Contains(nullptr));

    EXPECT_TRUE(list.Remove(a));
    EXPECT_FALSE(list.Remove(a));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"c"}));
    engine.DestroyImmediate(c);
    EXPECT_TRUE(list.Empty());
}

TEST_F(RefListTest, ALoopMayAddRemoveAndDestroyWhileItRuns) {
    RefList<GameObject> list;
    for (const char* name : {"a", "b", "c", "d"})
        list.Add(Make(name));
    std::vector<std::string> seen;
    for (GameObject* go : list) {
        seen.push_back(go->name());
        if (go->name() == "a") {
            engine.DestroyImmediate(list.At(1)); // b, not yet visited
            list.Remove(list.At(2));             // d, still visited: the loop runs on a snapshot
            list.Add(Make("e"));                 // for the next loop
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "c", "e"}));
}

TEST_F(RefListTest, EraseDeadDropsOnlyTheDead) {
    std::vector<Ref<GameObject>> refs{Make("a"), Make("b"), nullptr};
    engine.DestroyImmediate(refs[0].Get());
    EXPECT_EQ(EraseDead(refs), 2u);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0]->name(), "b");
}

} // namespace
} // namespace bf::test
