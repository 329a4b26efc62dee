#pragma once
// The machinery behind rpc::Send and rpc::Receive (Rpc.h): how a sender's values become
// wire values, how a received call is checked against its declaration, and which
// handlers fit a message. Include Rpc.h, not this.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "network/RpcArg.h"
#include "platform/net/NetArgs.h"
#include "platform/net/NetworkView.h"

namespace bf::rpc {

// How many entries the list behind a message's ListIndex argument holds right now.
using ListLength = std::function<int()>;

// Who may send a message. The room service lets any member call any message on any view,
// so a receiver of an object's own state or of a room-wide decision names the one peer
// whose calls it takes; the others' are refused before the handler runs.
enum class Sender {
    Anyone,
    Controller, // the view's owner, or the master client for a room object or scene view
    Master,     // the room's master client
};

namespace detail {

// --- Logging, out of line -------------------------------------------------------------------
void LogWrongShape(const NetworkView& view, std::string_view message, const NetArgs& args,
                   const NetType* expected, size_t count);
void LogOutOfRange(const NetworkView& view, std::string_view message, bool sending, size_t index,
                   int32_t value, int32_t min, int32_t max);
void LogOtherView(const NetworkView& view, std::string_view message, int32_t idView);
void LogWrongSender(const NetworkView& view, std::string_view message, int senderActor, Sender rule);

inline bool Allowed(Sender rule, const NetworkMessageInfo& info) {
    switch (rule) {
    case Sender::Anyone:
        return true;
    case Sender::Controller:
        return info.senderIsController;
    case Sender::Master:
        return info.senderIsMaster;
    }
    return false;
}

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

// The slot of the sender's details in a handler's parameter list, and the value a handler
// receives for each entry of that list.
struct InfoSlot {};
template <class Spec>
struct ValueOf {
    using type = ArgValue<Spec>;
};
template <>
struct ValueOf<InfoSlot> {
    using type = NetworkMessageInfo;
};

template <class Params, class Specs>
struct ExactParams : std::false_type {};
template <class... P, class... S>
    requires(sizeof...(P) == sizeof...(S))
struct ExactParams<std::tuple<P...>, std::tuple<S...>>
    : std::bool_constant<(std::is_same_v<std::remove_cvref_t<P>, typename ValueOf<S>::type> && ...)> {};

// The message's arguments followed by the sender's details: the form of a handler that
// wants to know who sent the call.
template <class Specs>
struct WithInfo {};
template <class... S>
struct WithInfo<std::tuple<S...>> {
    using type = std::tuple<S..., InfoSlot>;
};

template <class F, class Specs>
struct InvocableWith : std::false_type {};
template <class F, class... S>
struct InvocableWith<F, std::tuple<S...>> : std::is_invocable<F&, const typename ValueOf<S>::type&...> {};

template <class F, class Specs>
constexpr bool Fits() {
    if constexpr (std::is_member_function_pointer_v<F> || requires { typename Signature<F>::Params; })
        return ExactParams<typename Signature<F>::Params, Specs>::value;
    else
        return InvocableWith<F, Specs>::value;
}

// Whether the handler takes the sender's details after the message's arguments. A
// handler that fits both forms (a variadic generic lambda) gets the plain one.
template <class M, class F>
constexpr bool TakesInfo() {
    if constexpr (Fits<F, typename M::Args>())
        return false;
    else
        return Fits<F, typename WithInfo<typename M::Args>::type>();
}

template <class M, class C, class F>
constexpr bool HandlerFits() {
    constexpr bool params = Fits<F, typename M::Args>() || TakesInfo<M, F>();
    if constexpr (std::is_member_function_pointer_v<F>) {
        using S = Signature<F>;
        return params && std::is_base_of_v<typename M::Owner, typename S::Class> &&
               std::is_base_of_v<typename S::Class, C>;
    } else {
        return params;
    }
}

template <class M, class C, class F>
void Register(NetworkView& view, C* owner, F handler, ListLength length, Sender rule) {
    using Index = std::make_index_sequence<M::argCount>;
    auto call = [&] {
        if constexpr (std::is_member_function_pointer_v<F>)
            return [owner, handler](const auto&... args) { std::invoke(handler, owner, args...); };
        else
            return std::move(handler);
    }();
    view.RegisterRpc(owner, std::string(M::name),
                     [call = std::move(call), length = std::move(length), rule](const NetArgs& args,
                                                                                 const NetworkMessageInfo& info) mutable {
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
        if (!Allowed(rule, info)) {
            LogWrongSender(self, M::name, info.senderActor, rule);
            return;
        }
        if (!AllInRange<M>(self, args, &length, Index{}))
            return;
        [&]<size_t... I>(std::index_sequence<I...>) {
            if constexpr (TakesInfo<M, F>())
                std::invoke(call, *args.Get<ArgValue<std::tuple_element_t<I, typename M::Args>>>(I)..., info);
            else
                std::invoke(call, *args.Get<ArgValue<std::tuple_element_t<I, typename M::Args>>>(I)...);
        }(Index{});
    });
}

} // namespace detail

} // namespace bf::rpc
