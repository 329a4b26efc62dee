#include <gtest/gtest.h>

#include "platform/net/RpcDelivery.h"

namespace bf {
namespace {

using Refusal = RpcDelivery::Refusal;
using wire::RpcTarget;

// Where the calling peer stands.
enum class Where {
    OfflineNoRoom,  // offline mode outside a room, or an engine without a room client
    OnlineNoRoom,
    OfflineRoom,    // the local room of offline mode: this client alone, and master
    OnlineMaster,   // in a room of several, as its master client
    OnlineOther,    // in a room of several, not the master
};

RpcDelivery::Situation SituationOf(Where where, RpcTarget target) {
    RpcDelivery::Situation s{.target = target};
    s.offline = where == Where::OfflineNoRoom || where == Where::OfflineRoom;
    s.inRoom = where != Where::OfflineNoRoom && where != Where::OnlineNoRoom;
    s.isMaster = where == Where::OfflineRoom || where == Where::OnlineMaster;
    return s;
}

enum class Addressee { None, Self, Other, Absent }; // for RpcTarget::Player

struct Case {
    Where where;
    RpcTarget target;
    Addressee player;
    bool runHere;
    bool send;
    Refusal refusal;
};

TEST(RpcDelivery, EachTargetRunsHereOrIsSentAsTheRoomAllows) {
    using enum Where;
    using T = RpcTarget;
    using A = Addressee;
    const Case cases[] = {
        // Offline outside a room: calls for everyone run here, calls for the others nowhere.
        {OfflineNoRoom, T::All, A::None, true, false, Refusal::None},
        {OfflineNoRoom, T::Others, A::None, false, false, Refusal::None},
        {OfflineNoRoom, T::MasterClient, A::None, true, false, Refusal::None},
        {OfflineNoRoom, T::AllViaServer, A::None, true, false, Refusal::None},
        {OfflineNoRoom, T::AllBuffered, A::None, true, false, Refusal::None},
        {OfflineNoRoom, T::OthersBuffered, A::None, false, false, Refusal::None},
        {OfflineNoRoom, T::Player, A::Absent, true, false, Refusal::None},
        // Online outside a room there is no one to send to.
        {OnlineNoRoom, T::All, A::None, false, false, Refusal::NotInRoom},
        {OnlineNoRoom, T::Others, A::None, false, false, Refusal::NotInRoom},
        {OnlineNoRoom, T::MasterClient, A::None, false, false, Refusal::NotInRoom},
        {OnlineNoRoom, T::Player, A::Self, false, false, Refusal::NotInRoom},
        // The offline room: nothing leaves, and AllViaServer runs at once.
        {OfflineRoom, T::All, A::None, true, false, Refusal::None},
        {OfflineRoom, T::Others, A::None, false, false, Refusal::None},
        {OfflineRoom, T::MasterClient, A::None, true, false, Refusal::None},
        {OfflineRoom, T::AllViaServer, A::None, true, false, Refusal::None},
        {OfflineRoom, T::AllBuffered, A::None, true, false, Refusal::None},
        {OfflineRoom, T::OthersBuffered, A::None, false, false, Refusal::None},
        {OfflineRoom, T::Player, A::Self, true, false, Refusal::None},
        {OfflineRoom, T::Player, A::Absent, false, false, Refusal::NoSuchPlayer},
        // Online in a room, as the master client.
        {OnlineMaster, T::All, A::None, true, true, Refusal::None},
        {OnlineMaster, T::Others, A::None, false, true, Refusal::None},
        {OnlineMaster, T::MasterClient, A::None, true, false, Refusal::None},
        {OnlineMaster, T::AllViaServer, A::None, false, true, Refusal::None},
        {OnlineMaster, T::AllBuffered, A::None, true, true, Refusal::None},
        {OnlineMaster, T::OthersBuffered, A::None, false, true, Refusal::None},
        {OnlineMaster, T::Player, A::Self, true, false, Refusal::None},
        {OnlineMaster, T::Player, A::Other, false, true, Refusal::None},
        {OnlineMaster, T::Player, A::Absent, false, false, Refusal::NoSuchPlayer},
        // Online in a room, not the master: calls for the master leave.
        {OnlineOther, T::All, A::None, true, true, Refusal::None},
        {OnlineOther, T::Others, A::None, false, true, Refusal::None},
        {OnlineOther, T::MasterClient, A::None, false, true, Refusal::None},
        {OnlineOther, T::AllViaServer, A::None, false, true, Refusal::None},
        {OnlineOther, T::AllBuffered, A::None, true, true, Refusal::None},
        {OnlineOther, T::OthersBuffered, A::None, false, true, Refusal::None},
        {OnlineOther, T::Player, A::Self, true, false, Refusal::None},
        {OnlineOther, T::Player, A::Other, false, true, Refusal::None},
        {OnlineOther, T::Player, A::Absent, false, false, Refusal::NoSuchPlayer},
    };
    for (const Case& c : cases) {
        RpcDelivery::Situation s = SituationOf(c.where, c.target);
        s.targetIsLocal = c.player == A::Self;
        s.targetInRoom = s.inRoom && (c.player == A::Self || c.player == A::Other);
        RpcDelivery d = RpcDelivery::For(s);
        SCOPED_TRACE(testing::Message() << "where " << static_cast<int>(c.where) << ", target "
                                        << RpcTargetName(c.target) << ", player " << static_cast<int>(c.player));
        EXPECT_EQ(d.runHere, c.runHere);
        EXPECT_EQ(d.send, c.send);
        EXPECT_EQ(d.refusal, c.refusal);
    }
}

} // namespace
} // namespace bf
