#pragma once
// The argument kinds of the game's remote procedure calls. A message declares each
// argument by one of these, so that its wire type, the C++ type its sender and receiver
// use and, for an argument that indexes a list, its range travel together.
//
//     int32_t, float, bool, std::string   plain values
//     ViewId                              `idView`: the sending view's id, put first by
//                                         rpc::Send, compared with the receiving view's
//     IntRange<lo, hi>                    an index into a fixed list, lo..hi inclusive
//     ListIndex                           an index into a list whose length only the
//                                         receiver knows (the spawn positions of a map)
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/net/NetValue.h"

namespace bf::rpc {

struct ViewId {};

template <int32_t Lo, int32_t Hi>
struct IntRange {
    static_assert(Lo <= Hi);
    static constexpr int32_t min = Lo;
    static constexpr int32_t max = Hi;
};

struct ListIndex {};

// What each kind is: `Value`, the type handlers receive and senders pass; `type`, its
// kind on the wire; `Accepts<P>`, which argument types a sender may pass for it. Kinds
// never mix: an int is not accepted for a float, nor a float or a bool for an int, so
// two arguments swapped by mistake do not compile.
template <class Spec>
struct RpcArg;

template <>
struct RpcArg<int32_t> {
    using Value = int32_t;
    static constexpr NetType type = NetType::Int;
    template <class P>
    static constexpr bool Accepts = std::integral<P> && !std::same_as<P, bool>;
};
template <>
struct RpcArg<float> {
    using Value = float;
    static constexpr NetType type = NetType::Float;
    template <class P>
    static constexpr bool Accepts = std::floating_point<P>;
};
template <>
struct RpcArg<bool> {
    using Value = bool;
    static constexpr NetType type = NetType::Bool;
    template <class P>
    static constexpr bool Accepts = std::same_as<P, bool>;
};
template <>
struct RpcArg<std::string> {
    using Value = std::string;
    static constexpr NetType type = NetType::String;
    template <class P>
    static constexpr bool Accepts = std::convertible_to<P, std::string_view>;
};
template <>
struct RpcArg<ViewId> : RpcArg<int32_t> {};
template <int32_t Lo, int32_t Hi>
struct RpcArg<IntRange<Lo, Hi>> : RpcArg<int32_t> {};
template <>
struct RpcArg<ListIndex> : RpcArg<int32_t> {};

template <class Spec>
using ArgValue = typename RpcArg<Spec>::Value;

template <class Spec>
inline constexpr bool kIsIntRange = false;
template <int32_t Lo, int32_t Hi>
inline constexpr bool kIsIntRange<IntRange<Lo, Hi>> = true;

} // namespace bf::rpc
