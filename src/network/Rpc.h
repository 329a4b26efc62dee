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
// another view is ignored quietly: it was meant for another copy), the sender (refused
// with a log line when the receiver names who may send), the ranges of the index
// arguments (refused with a log line). A call whose name this view's components do
// not receive is refused by NetworkView itself.
#include <concepts>
#include <type_traits>
#include <utility>
#include <vector>

#include "network/RpcChecks.h"
#include "network/RpcMessage.h"
#include "platform/net/NetworkView.h"

namespace bf::rpc {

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
// a generic lambda need only accept it. A receiver that wants to know who sent the call
// takes `const NetworkMessageInfo&` after the arguments.
template <class M, class C, class F>
concept ReceiverFor = std::derived_from<C, Component> && detail::HandlerFits<M, C, F>();

// Runs `handler` for each well-formed call of M that reaches `view` while `owner` lives,
// from the peers `from` admits (a call from any other is refused with a log line).
// Register in Awake, so that calls buffered in the room find the receiver when the
// object arrives.
//
//     rpc::Receive<rpc::Player::SyncHP>(*view, this, &Player::SyncHP, rpc::Sender::Controller);
template <class M, class C, class F>
    requires(ReceiverFor<M, C, F> && !M::hasListIndex)
void Receive(NetworkView& view, C* owner, F handler, Sender from = Sender::Anyone) {
    detail::Register<M>(view, owner, std::move(handler), {}, from);
}

// The same for a message with a ListIndex argument: `length` tells how many entries its
// list holds when a call arrives, and an index past them is refused.
template <class M, class C, class F>
    requires(ReceiverFor<M, C, F> && M::hasListIndex)
void Receive(NetworkView& view, C* owner, F handler, ListLength length, Sender from = Sender::Anyone) {
    detail::Register<M>(view, owner, std::move(handler), std::move(length), from);
}

} // namespace bf::rpc
