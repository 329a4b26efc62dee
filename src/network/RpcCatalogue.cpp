#include "network/RpcCatalogue.h"

// Checks of the whole catalogue, made where it is compiled once.

namespace bf::rpc {
namespace {

// A receiver finds its handler by name on its own view, so two declarations of one
// component may share a name only when they are the same message (the two senders of
// "CreateMapDeathmatch").
template <class A, class B>
constexpr bool Agree() {
    if constexpr (std::is_same_v<typename A::Owner, typename B::Owner>)
        return A::name != B::name || std::is_same_v<typename A::Args, typename B::Args>;
    else
        return true;
}

template <class... M>
constexpr bool NamesAgree(std::tuple<M...>*) {
    return ([]<class A>(A*) { return (Agree<A, M>() && ...); }(static_cast<M*>(nullptr)) && ...);
}

static_assert(NamesAgree(static_cast<Catalogue*>(nullptr)),
              "one component declares two different messages under one name");

} // namespace
} // namespace bf::rpc
