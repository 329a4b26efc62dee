#include <gtest/gtest.h>

#include <set>

#include "platform/core/Engine.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/WireLimits.h"

namespace bf {
namespace {

// Callbacks as short strings, each with the frame it ran in and whether it ran inside
// another callback.
class Journal : public NetworkCallbacks {
public:
    Engine* engine = nullptr;
    std::vector<std::string> seen;
    bool nested = false;
    std::function<void()> onConnected;

    void Note(std::string what) {
        if (depth_ > 0)
            nested = true;
        seen.push_back(what + "@" + std::to_string(engine->time().frameCount));
    }
    void OnConnectedToMaster() override {
        Note("connected");
        ++depth_;
        if (onConnected)
            onConnected();
        --depth_;
    }
    void OnJoinedLobby() override { Note("lobby"); }
    void OnCreatedRoom() override { Note("created"); }
    void OnJoinedRoom() override { Note("joined"); }
    void OnLeftRoom() override { Note("left"); }
    void OnDisconnected(DisconnectCause cause) override { Note(DisconnectCauseName(cause)); }

private:
    int depth_ = 0;
};

class OfflineService : public ::testing::Test {
protected:
    Engine engine;
    NetworkClient& client = engine.AddSubsystem<NetworkClient>(engine);
    Journal journal;
    void SetUp() override {
        journal.engine = &engine;
        engine.RegisterTemplate("Thing", [](GameObject& root) { root.AddComponent<NetworkView>(); });
        client.AddCallbackTarget(&journal);
    }
    void Frame() { engine.Frame(1.0f / 120.0f); }
};

// The way the game matches: join or create from inside OnConnectedToMaster. The answer
// is there at once, but its callbacks wait for the next frame rather than running inside
// the one that asked.
TEST_F(OfflineService, ARequestFromACallbackIsAnsweredAtOnceAndHeardTheNextFrame) {
    journal.onConnected = [&] {
        ASSERT_TRUE(client.JoinRandomOrCreateRoom({}, 10, {}));
        EXPECT_TRUE(client.inRoom());
        EXPECT_TRUE(client.isMasterClient());
    };
    client.SetOfflineMode(true);
    Frame();
    Frame();
    EXPECT_FALSE(journal.nested);
    EXPECT_EQ(journal.seen, (std::vector<std::string>{"connected@1", "created@2", "joined@2"}));
    EXPECT_EQ(client.currentRoom()->name(), "offline room");
    EXPECT_EQ(client.localActorNumber(), 1);
}

TEST_F(OfflineService, LobbyRoomFlagsPropertiesAndDisconnectTakeTheServersAnswers) {
    client.SetNickName("solo");
    client.SetOfflineMode(true);
    ASSERT_TRUE(client.JoinLobby());
    EXPECT_TRUE(client.inLobby());
    ASSERT_TRUE(client.CreateRoom("", {}));
    EXPECT_EQ(client.localPlayer()->nickName, "solo");
    EXPECT_TRUE(client.SetRoomOpen(false));
    EXPECT_FALSE(client.currentRoom()->isOpen());
    EXPECT_TRUE(client.SetLocalPlayerProperties({{"team", NetValue(2)}}));
    ASSERT_TRUE(client.SetMasterClient(*client.localPlayer()));

    // As a server does, the service keeps the player's properties into the next room.
    ASSERT_TRUE(client.LeaveRoom());
    EXPECT_FALSE(client.inRoom());
    ASSERT_TRUE(client.CreateRoom("", {}));
    EXPECT_TRUE(client.currentRoom()->isOpen());
    ASSERT_NE(client.localPlayer()->customProperties.count("team"), 0u);
    EXPECT_EQ(*client.localPlayer()->customProperties.at("team").Get<int32_t>(), 2);

    client.Disconnect();
    EXPECT_FALSE(client.isConnected());
    EXPECT_FALSE(client.inRoom());
    Frame();
    EXPECT_EQ(journal.seen, (std::vector<std::string>{"connected@1", "lobby@1", "created@1", "joined@1", "left@1",
                                                      "created@1", "joined@1", "DisconnectByClientLogic@1"}));
    EXPECT_FALSE(journal.nested);
}

// Ids come in blocks as from a server; a level that creates many objects gets more blocks.
TEST_F(OfflineService, ViewIdsKeepComingPastTheFirstBlock) {
    client.SetOfflineMode(true);
    client.CreateRoom("", {});
    std::set<int> ids;
    const int count = 3 * static_cast<int>(WireLimits::kViewIdBlock);
    for (int i = 0; i < count; ++i) {
        GameObject* go = client.Instantiate("Thing", Vec3::zero, Quat::identity);
        ASSERT_NE(go, nullptr) << "object " << i;
        int id = go->GetComponent<NetworkView>()->viewID();
        EXPECT_GE(id, WireLimits::kFirstDynamicViewId);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(count));
}

// What a server would refuse to carry is refused offline too, so an offline level finds
// it before an online room does.
TEST_F(OfflineService, InstantiationDataPastTheWireLimitsIsRefusedAsOnline) {
    client.SetOfflineMode(true);
    client.CreateRoom("", {});
    std::string tooLong(WireLimits::kMaxStringLength + 1, 'x');
    EXPECT_EQ(client.Instantiate("Thing", Vec3::zero, Quat::identity, {NetValue(tooLong)}), nullptr);
    EXPECT_NE(client.Instantiate("Thing", Vec3::zero, Quat::identity, {NetValue(std::string("ok"))}), nullptr);
    Frame();
    EXPECT_EQ(engine.FindObjectsOfType<NetworkView>().size(), 1u);
}

} // namespace
} // namespace bf
