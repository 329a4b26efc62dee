// destroyMe between two engines on a real server: a networked room object goes through
// the master client once its time is up, on every peer; an owned object marked the same
// way cannot be removed by the master, and the request then repeats every frame.
#include "network/destroyMe.h"
#include "server/RoomFixture.h"

namespace bf::test {
namespace {

constexpr float kFrame = 0.05f;

class DestroyMe : public RoomFixture {
protected:
    Peer* master = nullptr;
    Peer* other = nullptr;

    void SetUp() override {
        RoomFixture::SetUp();
        MatchInOrder({"A", "B"});
        master = peers[0].get();
        other = peers[1].get();
        for (auto& p : peers) {
            p->engine->RegisterTemplate("Timed", [](GameObject& root) {
                root.AddComponent<NetworkView>();
                root.AddComponent<destroyMe>()->isAttachView = true;
            });
            p->engine->RegisterTemplate("TimedLocal", [](GameObject& root) { root.AddComponent<destroyMe>(); });
        }
    }
    void Tick() {
        server->Poll(0);
        for (auto& p : peers)
            p->engine->Frame(kFrame);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    void TicksFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i)
            Tick();
    }
    // Counts the removal requests that reach the master's copy of `viewId`.
    int* CountRequests(int viewId) {
        auto count = std::make_shared<int>(0);
        counts_.push_back(count);
        NetworkView* v = master->client->GetView(viewId);
        v->RegisterRpc(v, "RequestMasterClientDestroy", [count](const NetArgs&, const NetworkMessageInfo&) { ++*count; });
        return count.get();
    }

private:
    std::vector<std::shared_ptr<int>> counts_;
};

TEST_F(DestroyMe, ARoomObjectGoesOnEveryPeerThroughTheMasterOnceItsTimeIsUp) {
    GameObject* go = master->client->InstantiateRoomObject("Timed", {0, 0, 0}, Quat::identity);
    ASSERT_TRUE(go);
    const int id = go->GetComponent<NetworkView>()->viewID();
    ASSERT_TRUE(StepUntil([&] { return other->client->GetView(id) != nullptr; }));
    int* requests = CountRequests(id);
    TicksFor(9.5f);
    EXPECT_EQ(*requests, 0) << "nothing is asked before the time is up";
    ASSERT_TRUE(master->client->GetView(id));
    ASSERT_TRUE(other->client->GetView(id));
    TicksFor(1.0f);
    EXPECT_FALSE(master->client->GetView(id));
    EXPECT_FALSE(other->client->GetView(id));
}

// Content must not mark owned objects so: the master is refused, and the owner keeps
// asking every frame.
TEST_F(DestroyMe, AnOwnedObjectKeepsAskingEveryFrame) {
    GameObject* go = other->client->Instantiate("Timed", {0, 0, 0}, Quat::identity);
    ASSERT_TRUE(go);
    const int id = go->GetComponent<NetworkView>()->viewID();
    ASSERT_TRUE(StepUntil([&] { return master->client->GetView(id) != nullptr; }));
    int* requests = CountRequests(id);
    TicksFor(10.5f);
    const int before = *requests;
    EXPECT_GT(before, 0);
    TicksFor(1.0f); // 20 frames, each peer asking once a frame
    EXPECT_GE(*requests - before, 2 * 19);
    EXPECT_LE(*requests - before, 2 * 21);
    EXPECT_TRUE(master->client->GetView(id));
    EXPECT_TRUE(other->client->GetView(id));
}

TEST_F(DestroyMe, WithoutAViewOrOfflineItGoesLocally) {
    GameObject* local = master->engine->Instantiate("TimedLocal");
    ASSERT_TRUE(local);
    Ref<GameObject> ref = local;
    TicksFor(9.9f);
    EXPECT_TRUE(ref);
    TicksFor(0.3f);
    EXPECT_FALSE(ref);
}

} // namespace
} // namespace bf::test
