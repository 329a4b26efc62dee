#include <algorithm>

#include "CatalogueRoom.h"

namespace bf::test {
namespace {

// A value for argument i of message k: different for every message and argument, and
// inside the argument's range.
template <class Spec>
rpc::ArgValue<Spec> Sample(int k, int i) {
    if constexpr (rpc::kIsIntRange<Spec>)
        return Spec::min + (k + i) % (Spec::max - Spec::min + 1);
    else if constexpr (std::is_same_v<Spec, rpc::ListIndex>)
        return (k + i) % kListLength;
    else if constexpr (std::is_same_v<Spec, int32_t>)
        return (i % 2 ? -1 : 1) * (k * 100 + i);
    else if constexpr (std::is_same_v<Spec, float>)
        return static_cast<float>(k) + 0.25f * static_cast<float>(i);
    else if constexpr (std::is_same_v<Spec, bool>)
        return (k + i) % 2 == 1;
    else
        return fmt::format("m{}·{}", k, i);
}

// What a sender of message k passes: its arguments without idView.
template <class M>
auto SampleArgs(int k) {
    return [k]<size_t... I>(std::index_sequence<I...>) {
        return std::tuple{Sample<std::tuple_element_t<I, typename M::SendArgs>>(k, static_cast<int>(I))...};
    }(std::make_index_sequence<std::tuple_size_v<typename M::SendArgs>>{});
}

// Who runs a call that b sends, in a room of a (the master client), b and c.
struct Reach {
    RpcTarget target;
    std::vector<size_t> peers;
    bool atOnce;   // b runs it inside the call
    bool replayed; // a peer that joins later receives it too
};
const Reach kReach[] = {
    {RpcTarget::All, {0, 1, 2}, true, false},
    {RpcTarget::Others, {0, 2}, false, false},
    {RpcTarget::MasterClient, {0}, false, false},
    {RpcTarget::AllViaServer, {0, 1, 2}, false, false},
    {RpcTarget::AllBuffered, {0, 1, 2}, true, true},
    {RpcTarget::OthersBuffered, {0, 2}, false, true},
};
const Reach& ReachOf(RpcTarget target) {
    return *std::find_if(std::begin(kReach), std::end(kReach), [&](const Reach& r) { return r.target == target; });
}

using Calls = std::array<std::vector<std::string>, kOwnerCount>;
Calls Sorted(Calls calls) {
    for (auto& list : calls)
        std::sort(list.begin(), list.end());
    return calls;
}

} // namespace

TEST_F(CatalogueRoom, EveryMessageReachesThePeersOfItsTargetWithItsArguments) {
    constexpr size_t b = 1, late = 3;
    std::array<Calls, 4> expected{}; // a, b, c, and d who joins afterwards
    Calls atOnce{};
    ForEachMessage([&]<class M>(int k) {
        size_t owner = kOwnerIndex<typename M::Owner>;
        NetworkView& view = ViewOf(b, owner);
        std::vector<NetValue> wire;
        if constexpr (M::echoesView)
            wire.emplace_back(view.viewID());
        std::apply(
            [&](const auto&... args) {
                (wire.emplace_back(args), ...);
                rpc::Send<M>(view, args...);
            },
            SampleArgs<M>(k));
        std::string call = Describe(M::name, wire);
        const Reach& reach = ReachOf(M::target);
        for (size_t p : reach.peers)
            expected[p][owner].push_back(call);
        if (reach.atOnce)
            atOnce[owner].push_back(call);
        if (reach.replayed)
            expected[late][owner].push_back(call);
    });
    EXPECT_EQ(CallsAt(b), atOnce) << "b runs exactly its calls for all peers at once";

    ASSERT_TRUE(StepUntil([&] {
        for (size_t p = 0; p < 3; ++p)
            if (Sorted(CallsAt(p)) != Sorted(expected[p]))
                return false;
        return true;
    })) << "some message never arrived";
    StepFor(30); // a misdirected or repeated call would be in by now
    for (size_t p = 0; p < 3; ++p)
        EXPECT_EQ(Sorted(CallsAt(p)), Sorted(expected[p])) << "peer " << "abc"[p];

    Peer& d = JoinLate("d");
    ASSERT_TRUE(StepUntil([&] {
        for (int id : viewIds)
            if (!d.client->GetView(id))
                return false;
        return Sorted(CallsAt(late)) == Sorted(expected[late]);
    })) << "the buffered calls did not replay to a late joiner";
    StepFor(30);
    EXPECT_EQ(Sorted(CallsAt(late)), Sorted(expected[late]));
}

} // namespace bf::test
