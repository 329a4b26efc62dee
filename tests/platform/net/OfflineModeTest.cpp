/*
 * Checks that a client in offline mode acts as a room of one, and that networked objects also work
 * in an engine with no client at all. Requests take effect at once, while their callbacks are
 * heard when the engine runs its next frame. Remote calls aimed at this client run inside the RPC
 * call itself, so the tests read their results without a frame in between.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/net/NetworkClient.h"

namespace bf {
namespace {

class Counter : public Component {
public:
    std::vector<int> calls;
    // The view is used without a null check, so it must already be on the object; the templates
    // add NetworkView before Counter for this.
    void Awake() override {
        GetComponent<NetworkView>()->RegisterRpc(this, "Hit", [this](const NetArgs& a, const NetworkMessageInfo&) {
            // The argument is dereferenced unchecked, so each "Hit" call has to pass an int first.
            calls.push_back(*a.Get<int32_t>(0));
        });
    }
};

class Events : public NetworkCallbacks {
public:
    std::vector<std::string> seen;
    void OnConnectedToMaster() override { seen.push_back("connected"); }
    void OnCreatedRoom() override { seen.push_back("created"); }
    void OnJoinedRoom() override { seen.push_back("joined"); }
    void OnLeftRoom() override { seen.push_back("left"); }
};

class OfflineMode : public ::testing::Test {
protected:
    Engine engine;
    // Members are initialised in the order declared, so engine must stay above this line.
    NetworkClient& client = engine.AddSubsystem<NetworkClient>(engine);
    Events events;
    void SetUp() override {
        engine.RegisterTemplate("Thing", [](GameObject& root) {
            root.AddComponent<NetworkView>();
            root.AddComponent<Counter>();
        });
        client.AddCallbackTarget(&events);
    }
};

TEST_F(OfflineMode, JoiningMakesALocalRoomWithThisClientAsMaster) {
    client.SetOfflineMode(true);
    EXPECT_TRUE(client.isConnected());
    ASSERT_TRUE(client.JoinRandomRoom({{"k", NetValue("v")}}, 10));
    EXPECT_TRUE(events.seen.empty()); // callbacks wait for the next frame
    // A single frame delivers all three callbacks, in the order the events happened.
    engine.Frame(1.0f / 120.0f);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"connected", "created", "joined"}));
    EXPECT_TRUE(client.inRoom());
    EXPECT_TRUE(client.isMasterClient());
    EXPECT_EQ(client.currentRoom()->playerCount(), 1);
    EXPECT_EQ(client.GetPing(), 0);

    ASSERT_TRUE(client.LeaveRoom());
    engine.Frame(1.0f / 120.0f);
    EXPECT_EQ(events.seen.back(), "left");
    EXPECT_FALSE(client.inRoom());
}

TEST_F(OfflineMode, ObjectsAndCallsStayLocal) {
    client.SetOfflineMode(true);
    client.CreateRoom("", {});
    GameObject* owned = client.Instantiate("Thing", {1, 2, 3}, Quat::identity);
    GameObject* room = client.InstantiateRoomObject("Thing", Vec3::zero, Quat::identity);
    ASSERT_TRUE(owned && room);
    NetworkView* view = owned->GetComponent<NetworkView>();
    EXPECT_TRUE(view->isMine());
    EXPECT_TRUE(room->GetComponent<NetworkView>()->isMine());
    EXPECT_NE(view->viewID(), room->GetComponent<NetworkView>()->viewID());
    EXPECT_EQ(client.GetView(view->viewID()), view);

    // A reference to the component's own list, so it shows each call as it runs.
    auto& calls = owned->GetComponent<Counter>()->calls;
    view->RPC("Hit", RpcTarget::All, 1);
    view->RPC("Hit", RpcTarget::MasterClient, 2);
    view->RPC("Hit", RpcTarget::Others, 3);
    view->RPC("Hit", RpcTarget::AllViaServer, 4);
    view->RPC("Hit", RpcTarget::OthersBuffered, 5);
    view->RPC("Hit", RpcTarget::AllBuffered, 6);
    // 3 and 5 were meant for the others, and there are none. AllViaServer runs in its turn, as
    // there is no server to go through.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 4, 6}));

    Ref<GameObject> gone(owned);
    ASSERT_TRUE(client.Destroy(owned));
    // The id stops resolving at once, but the view is still read here, before the frame that
    // clears the Ref.
    EXPECT_EQ(client.GetView(view->viewID()), nullptr);
    engine.Frame(1.0f / 120.0f);
    EXPECT_FALSE(gone);
}

TEST_F(OfflineMode, OutsideARoomNothingIsCreatedOrSent) {
    // Each step removes one reason for refusal: not connected, then offline but in no room, then
    // an unknown template, then a template without a NetworkView.
    EXPECT_EQ(client.Instantiate("Thing", Vec3::zero, Quat::identity), nullptr);
    client.SetOfflineMode(true);
    EXPECT_EQ(client.Instantiate("Thing", Vec3::zero, Quat::identity), nullptr);
    client.CreateRoom("", {});
    EXPECT_EQ(client.Instantiate("NoSuchTemplate", Vec3::zero, Quat::identity), nullptr);
    engine.RegisterTemplate("Plain", [](GameObject&) {});
    EXPECT_EQ(client.Instantiate("Plain", Vec3::zero, Quat::identity), nullptr);
    // The refused "Plain" object must not stay behind in the engine.
    EXPECT_TRUE(engine.FindObjectsOfType<Component>().empty());
}

// With no client to ask, the view decides alone: it counts as its own, runs calls for All here and
// drops those for Others.
TEST(NoRoomClient, AnEngineWithoutOneRunsItsViewsLocally) {
    Engine engine;
    engine.RegisterTemplate("Thing", [](GameObject& root) {
        root.AddComponent<NetworkView>()->SetSceneViewId(5);
        root.AddComponent<Counter>();
    });
    GameObject* go = engine.Instantiate("Thing", Vec3::zero, Quat::identity);
    NetworkView* view = go->GetComponent<NetworkView>();
    EXPECT_TRUE(view->isMine());
    EXPECT_TRUE(view->isSceneView());
    view->RPC("Hit", RpcTarget::All, 1);
    view->RPC("Hit", RpcTarget::Others, 2);
    EXPECT_EQ(go->GetComponent<Counter>()->calls, std::vector<int>{1});
}

} // namespace
} // namespace bf
