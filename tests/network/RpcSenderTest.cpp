#include <string>
#include <vector>

#include <fmt/format.h>

#include "network/Rpc.h"
#include "server/RoomFixture.h"
#include "support/LogCapture.h"

namespace bf::test {
namespace {

// A component with one message per sender rule, each recording who it heard from.
class Guarded : public Component {
public:
    std::vector<std::string> heard;
    void OwnState(int32_t, float value, const NetworkMessageInfo& info) {
        heard.push_back(fmt::format("own {} from {}", value, info.senderActor));
    }
    void Decision(int32_t value) { heard.push_back(fmt::format("decision {}", value)); }
    void Chat(int32_t, const std::string& text, const NetworkMessageInfo& info) {
        heard.push_back(fmt::format("chat {} from {}{}{}", text, info.senderActor,
                                    info.senderIsMaster ? " master" : "",
                                    info.senderIsController ? " controller" : ""));
    }
    void Awake() override;
};

namespace msg {
struct OwnState : rpc::RpcMessage<"OwnState", Guarded, RpcTarget::All, rpc::ViewId, float> {};
struct Decision : rpc::RpcMessage<"Decision", Guarded, RpcTarget::All, int32_t> {};
struct Chat : rpc::RpcMessage<"Chat", Guarded, RpcTarget::All, rpc::ViewId, std::string> {};
} // namespace msg

void Guarded::Awake() {
    NetworkView& view = *GetComponent<NetworkView>();
    rpc::Receive<msg::OwnState>(view, this, &Guarded::OwnState, rpc::Sender::Controller);
    rpc::Receive<msg::Decision>(view, this, &Guarded::Decision, rpc::Sender::Master);
    rpc::Receive<msg::Chat>(view, this, &Guarded::Chat);
}

// Which handler forms take the sender's details.
static_assert(rpc::ReceiverFor<msg::OwnState, Guarded, decltype(&Guarded::OwnState)>);
static_assert(rpc::detail::TakesInfo<msg::OwnState, decltype(&Guarded::OwnState)>());
static_assert(!rpc::detail::TakesInfo<msg::Decision, decltype(&Guarded::Decision)>());
struct InfoFirst {
    void operator()(const NetworkMessageInfo&, int32_t, float) const {}
};
struct InfoByValue {
    void operator()(int32_t, float, NetworkMessageInfo) const {}
};
struct TwoInfos {
    void operator()(int32_t, float, const NetworkMessageInfo&, const NetworkMessageInfo&) const {}
};
static_assert(!rpc::ReceiverFor<msg::OwnState, Guarded, InfoFirst>, "the details come after the arguments");
static_assert(rpc::ReceiverFor<msg::OwnState, Guarded, InfoByValue>);
static_assert(!rpc::ReceiverFor<msg::OwnState, Guarded, TwoInfos>);
static_assert(rpc::ReceiverFor<msg::OwnState, Guarded, decltype([](auto, auto, const NetworkMessageInfo&) {})>,
              "a generic lambda may take the details too");

// Peers a (master), b and c; b owns the object "Guarded", a created the room object.
class SenderRoom : public RoomFixture {
protected:
    int owned = 0, roomObject = 0;

    void SetUp() override {
        RoomFixture::SetUp();
        MatchInOrder({"a", "b", "c"});
        for (auto& p : peers)
            p->engine->RegisterTemplate("Guarded", [](GameObject& root) {
                root.AddComponent<NetworkView>();
                root.AddComponent<Guarded>();
            });
        owned = peers[1]->client->Instantiate("Guarded", Vec3::zero, Quat::identity)
                    ->GetComponent<NetworkView>()->viewID();
        roomObject = peers[0]->client->InstantiateRoomObject("Guarded", Vec3::zero, Quat::identity)
                         ->GetComponent<NetworkView>()->viewID();
        ASSERT_TRUE(StepUntil([&] {
            for (auto& p : peers)
                if (!p->client->GetView(owned) || !p->client->GetView(roomObject))
                    return false;
            return true;
        }));
    }
    NetworkView& View(size_t peer, int id) { return *peers[peer]->client->GetView(id); }
    std::vector<std::string>& Heard(size_t peer, int id) { return View(peer, id).GetComponent<Guarded>()->heard; }
    // Lets every call in flight land.
    void Settle() { StepFor(15); }
};

} // namespace

// A peer that sends another's own state or the master's decision is refused on every peer;
// the rightful sender's calls go through, and a handler that asks sees who sent.
TEST_F(SenderRoom, OnlyTheControllerOrTheMasterIsHeard) {
    LogCapture log;
    rpc::Send<msg::OwnState>(View(2, owned), 5.0f);  // c forges b's state
    rpc::Send<msg::OwnState>(View(0, owned), 6.0f);  // the master is not the owner either
    rpc::Send<msg::Decision>(View(1, owned), 7);     // b owns the view but is not master
    rpc::Send<msg::OwnState>(View(1, owned), 1.0f);  // b's own state
    rpc::Send<msg::Decision>(View(0, owned), 2);     // the master's decision
    rpc::Send<msg::Chat>(View(2, owned), "hi");      // anyone may
    Settle();
    const int b = peers[1]->client->localActorNumber(), c = peers[2]->client->localActorNumber();
    for (size_t p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const std::vector<std::string>& heard = Heard(p, owned);
        EXPECT_EQ(std::count(heard.begin(), heard.end(), fmt::format("own 1 from {}", b)), 1);
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "decision 2"), 1);
        EXPECT_EQ(std::count(heard.begin(), heard.end(), fmt::format("chat hi from {}", c)), 1);
        EXPECT_EQ(heard.size(), 3u);
    }
    EXPECT_NE(log.Text().find(fmt::format("'OwnState' on view {} ('Guarded') refused: actor {} is not the view's controller",
                                          owned, c)),
              std::string::npos)
        << log.Text();
    EXPECT_NE(log.Text().find(fmt::format("refused: actor {} is not the master client", b)), std::string::npos);
}

// A room object is controlled by whoever is master: after a hand-over the new master is
// heard and the old one is not.
TEST_F(SenderRoom, ARoomObjectFollowsTheMasterAcrossAHandOver) {
    rpc::Send<msg::Chat>(View(0, roomObject), "before");
    Settle();
    const int a = peers[0]->client->localActorNumber(), c = peers[2]->client->localActorNumber();
    EXPECT_EQ(Heard(1, roomObject).back(), fmt::format("chat before from {} master controller", a));

    ASSERT_TRUE(peers[0]->client->SetMasterClient(*peers[0]->client->currentRoom()->GetPlayer(c)));
    ASSERT_TRUE(StepUntil([&] {
        for (auto& p : peers)
            if (p->client->currentRoom()->masterClientId() != c)
                return false;
        return true;
    }));
    for (size_t p = 0; p < 3; ++p)
        Heard(p, roomObject).clear();
    rpc::Send<msg::OwnState>(View(0, roomObject), 3.0f); // the old master
    rpc::Send<msg::Decision>(View(0, roomObject), 3);
    rpc::Send<msg::OwnState>(View(2, roomObject), 4.0f); // the new one
    rpc::Send<msg::Decision>(View(2, roomObject), 4);
    Settle();
    for (size_t p = 0; p < 3; ++p)
        EXPECT_EQ(Heard(p, roomObject), (std::vector<std::string>{fmt::format("own 4 from {}", c), "decision 4"}))
            << p;
}

// Offline everything is local: the guarded messages run at once.
TEST(RpcSenderOffline, GuardedCallsRunOffline) {
    Engine engine(EngineOptions{1, true});
    EngineScope scope(engine);
    GameObject* go = engine.CreateGameObject("guarded");
    go->AddComponent<NetworkView>();
    Guarded* guarded = go->AddComponent<Guarded>();
    rpc::Send<msg::OwnState>(*go->GetComponent<NetworkView>(), 1.0f);
    rpc::Send<msg::Decision>(*go->GetComponent<NetworkView>(), 2);
    rpc::Send<msg::Chat>(*go->GetComponent<NetworkView>(), "x");
    EXPECT_EQ(guarded->heard, (std::vector<std::string>{"own 1 from 0", "decision 2", "chat x from 0 master controller"}));
}

} // namespace bf::test
