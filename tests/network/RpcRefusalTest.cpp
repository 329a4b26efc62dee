#include <climits>

#include "CatalogueRoom.h"
#include "support/LogCapture.h"

namespace bf::test {
namespace {

// Stand-ins in an argument list for the receiving view's own id and for another one.
constexpr int kOwnId = INT_MIN;
// The sending loop turns the two markers into the owner's view id and that id plus one. They sit
// at the very bottom of the int range so that no other integer in the table is taken for one.
constexpr int kOtherId = INT_MIN + 1;

// The last two fields also steer the wait: arrives waits for the recorded call, a log text waits
// until it appears, and a row with neither only runs the fixed steps.
struct RawCall {
    const char* label;
    size_t owner;
    const char* method;
    std::vector<NetValue> args;
    const char* log; // what the receiver logs about it; null when it says nothing
    bool arrives;
};

template <class O>
constexpr size_t kOf = kOwnerIndex<O>;

} // namespace

// A peer that speaks another version of the catalogue, or lies, gets nothing past the
// receiver: each call below is sent raw by b to the others, and a's stand-in must see
// exactly the ones marked as arriving.
TEST_F(CatalogueRoom, CallsOfTheWrongShapeOrRangeAreRefusedBeforeTheReceiverRuns) {
    // Argument numbers in the log count from 0 and include the view id where a message carries
    // one: a bad skin is argument 1, a bad map argument 0. Ranges are tried on both sides of their
    // end, such as skin 13 and 14 or map 5 and 6.
    const RawCall cases[] = {
        {"too few arguments", kOf<Player>, "SyncHP", {kOwnId},
         "it takes (int, float), the call brought (int)", false},
        {"too many arguments", kOf<Player>, "SyncHP", {kOwnId, 1.0f, 2.0f},
         "it takes (int, float), the call brought (int, float, float)", false},
        {"a string for a float", kOf<Player>, "SyncHP", {kOwnId, "full"}, "the call brought (int, string)", false},
        {"an int for a float", kOf<Player>, "SyncSP", {kOwnId, 100}, "the call brought (int, int)", false},
        {"two arguments swapped", kOf<ForceFieldEffect>, "SyncTime", {kOwnId, 2, 1.5f},
         "it takes (int, float, int), the call brought (int, int, float)", false},
        {"no arguments for a message with some", kOf<MatchNetworkManager>, "SetCountIDForPlayer", {},
         "it takes (int), the call brought ()", false},
        {"an unknown name", kOf<Player>, "SyncHealth", {kOwnId, 1.0f}, "which has no handler", false},
        {"another component's message", kOf<Gun>, "SetSkin", {kOwnId, 1}, "which has no handler", false},
        {"a bot's message on a character", kOf<Player>, "SyncLevelAI", {kOwnId, 1}, "which has no handler", false},
        {"the id of another view", kOf<Player>, "SyncHP", {kOtherId, 5.0f}, nullptr, false},

        {"weapon id past the catalogue", kOf<SpawnBullet>, "SetDamageBullet", {kOwnId, 1234, 10.0f, 22},
         "argument 3 is 22, outside 0..21", false},
        {"negative weapon id", kOf<Player>, "HandlePickupGun", {1234, -1, 0.f, 1.f, 0.f, 90.f, 5, 10},
         "argument 1 is -1, outside 0..21", false},
        {"skin past the list", kOf<Player>, "SetSkin", {kOwnId, 14}, "argument 1 is 14, outside 0..13", false},
        {"third weapon slot", kOf<Player>, "UpdateGunForPlayerOnline", {kOwnId, 1234, 2},
         "argument 2 is 2, outside 0..1", false},
        {"weapon level past the top", kOf<Gun>, "SetupStatusGun", {kOwnId, 11}, "argument 1 is 11, outside 0..10",
         false},
        {"seventh map", kOf<MatchNetworkManager>, "CreateMapDeathmatch", {6}, "argument 0 is 6, outside 0..5", false},
        {"bot level 6", kOf<AI>, "SyncLevelAI", {kOwnId, 6}, "argument 1 is 6, outside 0..5", false},
        {"third kill-feed template", kOf<GameManager>, "ShowKillNotification", {2, "a", "b", 3},
         "argument 0 is 2, outside 0..1", false},
        {"fourth zone timer", kOf<ForceFieldEffect>, "SyncTime", {kOwnId, 1.5f, 3}, "argument 2 is 3, outside 0..2",
         false},
        {"spawn position past the map's buttons", kOf<ListSpawnPosition>, "HandleButtonSpawnPosition",
         {kOwnId, kListLength}, "argument 1 is 8, outside 0..7", false},
        {"negative spawn position", kOf<InformationPlayer>, "SetIDSpawnPosition", {kOwnId, -1},
         "argument 1 is -1, outside 0..7", false},

        {"last skin", kOf<Player>, "SetSkin", {kOwnId, 13}, nullptr, true},
        {"last weapon", kOf<SpawnBullet>, "SetDamageBullet", {kOwnId, 1234, 10.0f, 21}, nullptr, true},
        {"last spawn position", kOf<ListSpawnPosition>, "HandleButtonSpawnPosition", {kOwnId, kListLength - 1},
         nullptr, true},
        {"last map", kOf<MatchNetworkManager>, "CreateMapDeathmatch", {5}, nullptr, true},
    };
    for (const RawCall& c : cases) {
        SCOPED_TRACE(c.label);
        // Rows share owners and even log texts, such as "which has no handler", so each starts
        // with empty call lists and its own capture. Otherwise an earlier row could satisfy a
        // later one.
        ClearCalls();
        LogCapture log;
        std::vector<NetValue> args = c.args;
        // With a view id of 1005, kOwnId goes out as 1005 and kOtherId as 1006. The work is done
        // on a copy, since the table is const.
        for (NetValue& v : args)
            if (const int32_t* i = v.Get<int32_t>(); i && (*i == kOwnId || *i == kOtherId))
                v = NetValue(viewIds[c.owner] + (*i == kOtherId ? 1 : 0));
        ViewOf(1, c.owner).SendRpc(c.method, RpcTarget::Others, 0, args);

        if (c.arrives) {
            ASSERT_TRUE(StepUntil([&] { return !CallsAt(0)[c.owner].empty(); }));
        } else if (c.log) {
            ASSERT_TRUE(StepUntil([&] { return log.Text().find(c.log) != std::string::npos; })) << log.Text();
        }
        // For a refused call these steps give a wrong delivery time to show up, and for an
        // arriving one a repeat, as the count must be exactly 0 or 1.
        StepFor(10);
        EXPECT_EQ(CallsAt(0)[c.owner].size(), c.arrives ? 1u : 0u);
        // A call carrying another view's id is dropped in silence, and a valid one passes without
        // complaint, so neither may log a refusal.
        if (!c.log) {
            EXPECT_EQ(log.Text().find("refused"), std::string::npos) << log.Text();
        }
    }
}

// The receiver that would index a list with the id: no id outside the list reaches it.
class SkinRack : public Component {
public:
    // One counter per skin, indexed without a bounds check: an id of 14 would write past the end.
    // The receiver below relies on rpc::Receive to turn such ids away first.
    std::array<int, ProfileDefaults::kSkinCount> worn{};
    void Awake() override {
        rpc::Receive<rpc::Player::SetSkin>(*GetComponent<NetworkView>(), this,
                                           [this](int32_t, int32_t id) { ++worn[id]; });
    }
};

TEST_F(CatalogueRoom, AnIdOutsideItsListNeverReachesTheList) {
    // The rack sits on a's copy only, and has to be there before b sends, because its Awake
    // registers the receiver.
    SkinRack* rack = ViewOf(0, kOf<Player>).gameObject().AddComponent<SkinRack>();
    LogCapture log;
    for (int id : {-1, 0, 13, 14, 1 << 30, INT_MIN})
        ViewOf(1, kOf<Player>).RPC("SetSkin", RpcTarget::Others, viewIds[kOf<Player>], id);
    // 13 is not the last id sent, so the steps after this wait let 14, 1 << 30 and INT_MIN arrive
    // as well. Of the six ids only 0 and 13 fit, hence the total of 2.
    ASSERT_TRUE(StepUntil([&] { return rack->worn[13] == 1; }));
    StepFor(10);
    int total = 0;
    for (int n : rack->worn)
        total += n;
    EXPECT_EQ(rack->worn[0], 1);
    EXPECT_EQ(total, 2);
    EXPECT_NE(log.Text().find("argument 1 is -2147483648, outside 0..13"), std::string::npos) << log.Text();
}

// A sender's own index out of range is a bug on this side: nothing leaves, and the
// sender's own receiver does not run either.
TEST_F(CatalogueRoom, ASenderIsStoppedBeforeItSendsAnIdOutsideItsRange) {
    LogCapture log;
    // The caller passes only the skin; rpc::Send puts the view id in front, which is why the log
    // calls 14 argument 1.
    rpc::Send<rpc::Player::SetSkin>(ViewOf(1, kOf<Player>), 14);
    rpc::Send<rpc::ListSpawnPosition::HandleButtonSpawnPosition>(ViewOf(1, kOf<ListSpawnPosition>), -1);
    rpc::Send<rpc::Player::SetSkin>(ViewOf(1, kOf<Player>), 3); // the one that goes
    ASSERT_TRUE(StepUntil([&] { return CallsAt(0)[kOf<Player>].size() == 1; }));
    StepFor(10);
    // b is checked too: a single entry there shows that its own receiver ran for skin 3 and not
    // for 14.
    for (size_t p = 0; p < 3; ++p) {
        EXPECT_EQ(CallsAt(p)[kOf<Player>], std::vector<std::string>{fmt::format("SetSkin({}, 3)", viewIds[kOf<Player>])});
        EXPECT_TRUE(CallsAt(p)[kOf<ListSpawnPosition>].empty());
    }
    EXPECT_NE(log.Text().find("'SetSkin' on view"), std::string::npos);
    EXPECT_NE(log.Text().find("not sent: argument 1 is 14, outside 0..13"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("not sent: argument 1 is -1"), std::string::npos) << log.Text();
}

} // namespace bf::test
