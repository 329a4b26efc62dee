#include "RoomFixture.h"

namespace bf::test {

// Every peer loads a scene whose builder places a Probe with the fixed view id 7, as a
// match scene places its controller.
class SceneViews : public RoomFixture {
protected:
    static constexpr int kSceneViewId = 7;
    void LoadArena(Peer& p) {
        p.engine->RegisterScene("Arena", [](Scene&) {
            GameObject* go = Engine::Current().CreateGameObject("MatchController");
            go->AddComponent<NetworkView>()->SetSceneViewId(kSceneViewId);
            go->AddComponent<Probe>();
        });
        p.engine->LoadSceneNow("Arena");
    }
    Peer& JoinWithArena(const char* nick) {
        Peer& p = AddMatchedPeer(nick);
        LoadArena(p);
        EXPECT_TRUE(StepUntil([&] { return p.client->inRoom(); }));
        return p;
    }
};

TEST_F(SceneViews, BehaveAsRoomObjectsOfTheMaster) {
    Peer& a = JoinWithArena("a");
    Peer& b = JoinWithArena("b");
    NetworkView* onA = a.client->GetView(kSceneViewId);
    NetworkView* onB = b.client->GetView(kSceneViewId);
    ASSERT_TRUE(onA && onB);
    EXPECT_TRUE(onA->isSceneView());
    EXPECT_TRUE(onA->isMine());
    EXPECT_FALSE(onB->isMine());
    EXPECT_EQ(onB->controllerActorNr(), 1);

    onB->RPC("Hit", RpcTarget::MasterClient, 11);
    onA->transform().SetPosition({4, 0, 4});
    ASSERT_TRUE(StepUntil([&] {
        return a.ProbeOf(kSceneViewId)->hits.size() == 1 &&
               Vec3::Distance(b.ProbeOf(kSceneViewId)->transform().position(), {4, 0, 4}) < 1e-5f;
    }));
    EXPECT_EQ(a.ProbeOf(kSceneViewId)->hits[0].sender, 2);

    // Only the master destroys one; a late joiner's copy goes as it joins.
    EXPECT_FALSE(b.client->Destroy(&onB->gameObject()));
    ASSERT_TRUE(a.client->Destroy(&onA->gameObject()));
    ASSERT_TRUE(StepUntil([&] { return b.client->GetView(kSceneViewId) == nullptr; }));
    Peer& late = JoinWithArena("late");
    StepFor(3);
    EXPECT_EQ(late.client->GetView(kSceneViewId), nullptr);
    EXPECT_TRUE(late.engine->FindObjectsOfType<Probe>().empty());
}

} // namespace bf::test
