#pragma once
// The compile-time declaration of one remote procedure call: its name on the wire, the
// component that receives it, its delivery target and its arguments in order (RpcArg.h).
// RpcCatalogue.h declares every message of the game with it:
//
//     struct SyncHP : RpcMessage<"SyncHP", bf::Player, RpcTarget::All, ViewId, float> {};
//
// rpc::Send and rpc::Receive (Rpc.h) read everything they need from the declaration.
#include <algorithm>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "network/RpcArg.h"
#include "platform/net/NetworkView.h"
#include "platform/net/WireLimits.h"

namespace bf::rpc {

// A string literal usable as a template argument.
template <size_t N>
struct RpcName {
    char text[N]{};
    constexpr RpcName(const char (&literal)[N]) { std::copy_n(literal, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

template <class... A>
struct FirstIsViewId : std::false_type {};
template <class... Rest>
struct FirstIsViewId<ViewId, Rest...> : std::true_type {};

template <bool Drop, class... A>
struct WithoutViewId {
    using type = std::tuple<A...>;
};
template <class... Rest>
struct WithoutViewId<true, ViewId, Rest...> {
    using type = std::tuple<Rest...>;
};

template <RpcName Name, class OwnerT, RpcTarget Target, class... A>
struct RpcMessage {
    static constexpr std::string_view name = Name.view();
    // The component whose public method of the same name receives the message. Declared
    // only; the gameplay folders define it.
    using Owner = OwnerT;
    static constexpr RpcTarget target = Target;
    using Args = std::tuple<A...>;
    static constexpr size_t argCount = sizeof...(A);
    // The message carries the sending view's id first, and receivers drop calls for
    // another view.
    static constexpr bool echoesView = FirstIsViewId<A...>::value;
    static constexpr bool hasListIndex = (std::is_same_v<A, ListIndex> || ...);
    // What the sender passes: the arguments without the echoed view id.
    using SendArgs = typename WithoutViewId<echoesView, A...>::type;

    static_assert(name.size() <= WireLimits::kMaxNameLength, "message name past the wire limit");
    static_assert(argCount <= WireLimits::kMaxArguments, "more arguments than the wire carries");
    static_assert((std::is_same_v<A, ViewId> + ... + 0) <= (echoesView ? 1 : 0),
                  "ViewId is the echoed idView and only ever comes first");
    static_assert((std::is_same_v<A, ListIndex> + ... + 0) <= 1,
                  "a receiver supplies one list length, so a message holds at most one ListIndex");
};

} // namespace bf::rpc
