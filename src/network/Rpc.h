#pragma once
// Typed sending and receiving of the messages declared in RpcCatalogue.h.
//
// [SECTION] Sending     Send<M>(view, args...)           the body of every X_RPC
// [SECTION] Receiving   Receive<M>(view, owner, handler)  in the owner's Awake
//
//     void Player::SyncHP_RPC(float value) { rpc::Send<rpc::Player::SyncHP>(*view, value); }
//     void Player::Awake() { rpc::Receive<rpc::Player::SyncHP>(*view, this, &Player::SyncHP); }
//     void Player::SyncHP(int32_t idView, float value) { hp = value; }
//
// Both sides take the name, the target and the argument types from the declaration, so
// a call with another count or kind of arguments, or a handler with another signature,
// does not compile. What arrives from peers is checked before the handler runs, in this
// order: argument count and types (refused with a log line), the idView echo (a call for
// another view is ignored quietly: it was meant for another copy), the ranges of the
// index arguments (refused with a log line). A call whose name this view's components do
// not receive is refused by NetworkView itself.
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "network/RpcMessage.h"
#include "platform/net/NetArgs.h"
#include "platform/net/NetworkView.h"

namespace bf::rpc {

// How many entries the list behind a message's ListIndex argument holds right now.
using ListLength = std::function<int()>;

namespace detail {

// --- Logging, out of line -------------------------------------------------------------------
void LogWrongShape(const NetworkView& view, std::string_view message, const NetArgs& args,
                   const NetType* expected, size_t count);
void LogOutOfRange(const NetworkView& view, std::string_view message, bool sending, size_t index,
                   int32_t value, int32_t min, int32_t max);
void LogOtherView(const NetworkView& view, std::string_view message, int32_t idView);

template <class Specs, class... P>
struct AcceptsAll : std::false_type {};
template <class... S, class... P>
    requires(sizeof...(S) == sizeof...(P))
struct AcceptsAll<std::tuple<S...>, P...>
    : std::bool_constant<(RpcArg<S>::template Accepts<P> && ...)> {};

template <class Spec, class P>
NetValue ToWire(P&& value) {
    using V = ArgValue<Spec>;
    if constexpr (std::is_same_v<V, std::string>)
        return NetValue(std::string_view(value));
    else
        return NetValue(static_cast<V>(value));
}

template <class M, size_t... I>
bool HasShape([[maybe_unused]] const NetArgs& args, std::index_sequence<I...>) {
    return args.size() == M::argCount &&
           ((args.values()[I].type() == RpcArg<std::tuple_element_t<I, typename M::Args>>::type) && ...);
}

// Checks argument I against its range. `length` is null on the sending side, where the
// length of a ListIndex's list is not known: only a negative index is caught there.
template <class M, size_t I>
bool InRange(const NetworkView& view, const NetArgs& args, const ListLength* length) {
    using Spec = std::tuple_element_t<I, typename M::Args>;
    if constexpr (kIsIntRange<Spec> || std::is_same_v<Spec, ListIndex>) {
        int32_t value = *args.Get<int32_t>(I);
        int32_t min = 0, max = INT32_MAX;
        if constexpr (kIsIntRange<Spec>) {
            min = Spec::min;
            max = Spec::max;
        } else if (length) {
            max = *length ? (*length)() - 1 : -1;
        }
        if (value < min || value > max) {
            LogOutOfRange(view, M::name, length == nullptr, I, value, min, max);
            return false;
        }
    }
    return true;
}

template <class M, size_t... I>
bool AllInRange([[maybe_unused]] const NetworkView& view, [[maybe_unused]] const NetArgs& args,
                [[maybe_unused]] const ListLength* length, std::index_sequence<I...>) {
    return (InRange<M, I>(view, args, length) && ...);
}

// The handler's parameter list, for handlers with one fixed signature: member functions
// and lambdas whose parameters are not `auto`.
template <class F>
struct Signature {};
template <class R, class C, class... P>
struct Signature<R (C::*)(P...)> {
    using Params = std::tuple<P...>;
    using Class = C;
};
template <class R, class C, class... P>
struct Signature<R (C::*)(P...) const> : Signature<R (C::*)(P...)> {};
template <class R, class C, class... P>
struct Signature<R (C::*)(P...) noexcept> : Signature<R (C::*)(P...)> {};
template <class R, class C, class... P>
struct Signature<R (C::*)(P...) const noexcept> : Signature<R (C::*)(P...)> {};
template <class F>
    requires requires { &F::operator(); }
struct Signature<F> {
    using Params = typename Signature<decltype(&F::operator())>::Params;
};

template <class Params, class Specs>
struct ExactParams : std::false_type {};
template <class... P, class... S>
    requires(sizeof...(P) == sizeof...(S))
struct ExactParams<std::tuple<P...>, std::tuple<S...>>
    : std::bool_constant<(std::is_same_v<std::remove_cvref_t<P>, ArgValue<S>> && ...)> {};

template <class F, class Specs>
struct InvocableWith : std::false_type {};
template <class F, class... S>
struct InvocableWith<F, std::tuple<S...>> : std::is_invocable<F&, const ArgValue<S>&...> {};

template <class M, class C, class F>
constexpr bool HandlerFits() {
    if constexpr (std::is_member_function_pointer_v<F>) {
        using S = Signature<F>;
        return std::is_base_of_v<typename M::Owner, typename S::Class> && std::is_base_of_v<typename S::Class, C> &&
               ExactParams<typename S::Params, typename M::Args>::value;
    } else if constexpr (requires { typename Signature<F>::Params; }) {
        return ExactParams<typename Signature<F>::Params, typename M::Args>::value;
    } else {
        return InvocableWith<F, typename M::Args>::value;
    }
}

template <class M, class C, class F>
void Register(NetworkView& view, C* owner, F handler, ListLength length) {
    using Index = std::make_index_sequence<M::argCount>;
    view.RegisterRpc(owner, std::string(M::name),
                     [owner, handler = std::move(handler), length = std::move(length)](
                         const NetArgs& args, const NetworkMessageInfo& info) mutable {
        const NetworkView& self = *info.view;
        if (!HasShape<M>(args, Index{})) {
            static constexpr auto expected = []<class... S>(std::tuple<S...>*) {
                return std::array<NetType, sizeof...(S)>{RpcArg<S>::type...};
            }(static_cast<typename M::Args*>(nullptr));
            LogWrongShape(self, M::name, args, expected.data(), expected.size());
            return;
        }
        if constexpr (M::echoesView) {
            int32_t idView = *args.Get<int32_t>(0);
            if (idView != self.viewID()) {
                LogOtherView(self, M::name, idView);
                return;
            }
        }
        if (!AllInRange<M>(self, args, &length, Index{}))
            return;
        [&]<size_t... I>(std::index_sequence<I...>) {
            using Args = typename M::Args;
            if constexpr (std::is_member_function_pointer_v<F>)
                std::invoke(handler, owner, *args.Get<ArgValue<std::tuple_element_t<I, Args>>>(I)...);
            else
                std::invoke(handler, *args.Get<ArgValue<std::tuple_element_t<I, Args>>>(I)...);
        }(Index{});
    });
}

} // namespace detail

// --- [SECTION] Sending --------------------------------------------------------------------------

// `args` are the message's arguments without idView, each of the declared kind (any int
// type for an int, float or double for a float, bool, anything that is a string_view).
template <class M, class... P>
concept SendableWith = detail::AcceptsAll<typename M::SendArgs, std::decay_t<P>...>::value;

// Calls M on `view` for the peers of its target, with the view's id first when M echoes
// it. An index argument outside its range is a bug of the caller: logged, and not sent.
template <class M, class... P>
    requires SendableWith<M, P...>
void Send(NetworkView& view, P&&... args) {
    std::vector<NetValue> values;
    values.reserve(M::argCount);
    if constexpr (M::echoesView)
        values.emplace_back(view.viewID());
    [&]<size_t... I>(std::index_sequence<I...>) {
        (values.push_back(detail::ToWire<std::tuple_element_t<I, typename M::SendArgs>>(std::forward<P>(args))),
         ...);
    }(std::index_sequence_for<P...>{});
    NetArgs checked(std::move(values));
    if (!detail::AllInRange<M>(view, checked, nullptr, std::make_index_sequence<M::argCount>{}))
        return;
    view.SendRpc(M::name, M::target, 0, std::move(checked.values()));
}

// --- [SECTION] Receiving ------------------------------------------------------------------------

// A receiver of M: a method of M's Owner (`&Player::SyncHP`) called on `owner`, or a
// callable. Either takes exactly M's full argument list, idView included, as int32_t for
// ints, ranges and view ids, float, bool and std::string (by value or const reference);
// a generic lambda need only accept it.
template <class M, class C, class F>
concept ReceiverFor = std::derived_from<C, Component> && detail::HandlerFits<M, C, F>();

// Runs `handler` for each well-formed call of M that reaches `view` while `owner` lives.
// Register in Awake, so that calls buffered in the room find the receiver when the
// object arrives.
template <class M, class C, class F>
    requires(ReceiverFor<M, C, F> && !M::hasListIndex)
void Receive(NetworkView& view, C* owner, F handler) {
    detail::Register<M>(view, owner, std::move(handler), {});
}

// The same for a message with a ListIndex argument: `length` tells how many entries its
// list holds when a call arrives, and an index past them is refused.
template <class M, class C, class F>
    requires(ReceiverFor<M, C, F> && M::hasListIndex)
void Receive(NetworkView& view, C* owner, F handler, ListLength length) {
    detail::Register<M>(view, owner, std::move(handler), std::move(length));
}

} // namespace bf::rpc
