/*
 * Pins down at compile time which arguments a message accepts from a sender and which handlers may
 * receive it, so a broken rule stops the build instead of failing a test. The sending side is
 * judged on messages from the catalogue, the receiving side mostly on Ping and Name, declared here
 * for the Pinger component. One runtime test then binds Pinger's methods to a view on an offline
 * engine, sends to it and compares what was recorded.
 */
#include <gtest/gtest.h>

#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "platform/core/Engine.h"

namespace bf::test {
namespace {

using namespace std::string_literals;
namespace P = rpc::Player;

// What compiles at the sending side: the declared kinds, in order, without idView.
static_assert(rpc::SendableWith<P::SyncHP, float>);
static_assert(rpc::SendableWith<P::SyncHP, double>, "a literal such as 0.4 is a float on the wire");
// An ordinary C++ call would turn the int into a float without a word; the message refuses it, so
// the kind sent is the kind declared.
static_assert(!rpc::SendableWith<P::SyncHP, int>, "an int is no float");
static_assert(!rpc::SendableWith<P::SyncHP>);
static_assert(!rpc::SendableWith<P::SyncHP, int, float>, "idView is the view's own, never passed");
static_assert(!rpc::SendableWith<P::SyncHP, std::string>);
static_assert(rpc::SendableWith<rpc::ForceFieldEffect::SyncTime, float, int>);
static_assert(!rpc::SendableWith<rpc::ForceFieldEffect::SyncTime, int, float>, "swapped arguments");
// The array type is that of a six-character literal plus its terminator, so a plain literal may
// stand where the message declares a string.
static_assert(rpc::SendableWith<P::SyncAnimatorBool, const char (&)[7], bool>);
static_assert(rpc::SendableWith<P::SyncAnimatorBool, std::string, bool>);
static_assert(!rpc::SendableWith<P::SyncAnimatorBool, std::string, int>, "an int is no bool");
static_assert(!rpc::SendableWith<P::SetSkin, bool>, "a bool is no int");
static_assert(rpc::SendableWith<P::SetSkin, size_t>, "an index of any int type");
static_assert(rpc::SendableWith<P::HandlePickupGun, int, int, float, float, float, float, int, int>,
              "the one character message without idView takes all eight");
static_assert(rpc::SendableWith<P::RequestUpdateGun>);

// A component and messages of this test's own, to see what binds at the receiving side.
class Pinger : public Component {
public:
    std::vector<std::string> heard;
    void Ping(int32_t idView, float value) { heard.push_back(fmt::format("{} {}", idView, value)); }
    void PingByRef(const int32_t&, const float&) {}
    void PingDouble(int32_t, double) {}
    void PingWithoutId(float) {}
    void Name(int32_t, const std::string& name) { heard.push_back(name); }
    // A string converts to a string_view, yet the assertion on this method expects a refusal:
    // strings are received as std::string.
    void NameView(int32_t, std::string_view) {}
};
class Bystander : public Component {};

// ViewId is filled in from the view, so a sender passes the float alone while a receiver takes an
// int32_t and then the float.
struct Ping : rpc::RpcMessage<"Ping", Pinger, RpcTarget::All, rpc::ViewId, float> {};
struct Name : rpc::RpcMessage<"Name", Pinger, RpcTarget::All, rpc::ViewId, std::string> {};

static_assert(rpc::ReceiverFor<Ping, Pinger, decltype(&Pinger::Ping)>);
static_assert(rpc::ReceiverFor<Ping, Pinger, decltype(&Pinger::PingByRef)>);
static_assert(!rpc::ReceiverFor<Ping, Pinger, decltype(&Pinger::PingDouble)>, "exact kinds only");
static_assert(!rpc::ReceiverFor<Ping, Pinger, decltype(&Pinger::PingWithoutId)>, "receivers take idView");
static_assert(rpc::ReceiverFor<Name, Pinger, decltype(&Pinger::Name)>);
static_assert(!rpc::ReceiverFor<Name, Pinger, decltype(&Pinger::NameView)>);
static_assert(!rpc::ReceiverFor<P::SyncHP, Pinger, decltype(&Pinger::Ping)>,
              "SyncHP belongs to Player: a method of another component does not receive it");
static_assert(!rpc::ReceiverFor<Ping, Bystander, decltype(&Pinger::Ping)>, "the method is not the owner's");

struct Exact {
    void operator()(int32_t, float) const {}
};
// Calling this with a float would compile, since float converts to int. Its refusal shows that
// parameter kinds are compared, not just whether the call is possible.
struct Loose {
    void operator()(int32_t, int) const {}
};
struct Generic {
    void operator()(auto...) const {}
};
// Bystander does not own Ping and is still accepted here: the owner rule holds for member
// functions, while a free-standing callable is judged by its parameters.
static_assert(rpc::ReceiverFor<Ping, Bystander, Exact>);
static_assert(!rpc::ReceiverFor<Ping, Bystander, Loose>, "a callable's parameters are held to the kinds too");
static_assert(rpc::ReceiverFor<Ping, Bystander, Generic>);

// The declarations carry what their senders and receivers need.
static_assert(P::SyncHP::echoesView && !P::HandlePickupGun::echoesView);
static_assert(std::is_same_v<P::SyncHP::SendArgs, std::tuple<float>>);
static_assert(rpc::MatchNetworkManager::CreateMapDeathmatch::name ==
              rpc::MatchNetworkManager::CreateMapDeathmatchFromNewMaster::name);
// Two messages may share a name and differ in their owner, so the name alone does not tell which
// declaration is meant.
static_assert(rpc::Gun::PlayAnimation::name == P::PlayAnimation::name &&
              !std::is_same_v<rpc::Gun::PlayAnimation::Owner, P::PlayAnimation::Owner>);
static_assert(std::tuple_size_v<rpc::SpawnBullet::FireOnline::Args> == 23);

} // namespace

// Without a room client an engine plays offline: a call for everyone runs at once, on a
// method of the receiving component, through the same checks.
TEST(RpcOffline, ACallForEveryoneRunsTheOwnersMethodAtOnce) {
    Engine engine(EngineOptions{1, true});
    EngineScope scope(engine);
    GameObject* go = engine.CreateGameObject("pinger");
    NetworkView* view = go->AddComponent<NetworkView>();
    Pinger* pinger = go->AddComponent<Pinger>();
    // Bind before sending: offline the call runs inside Send, and a handler added later would miss
    // it.
    rpc::Receive<Ping>(*view, pinger, &Pinger::Ping);
    rpc::Receive<Name>(*view, pinger, &Pinger::Name);

    rpc::Send<Ping>(*view, 0.5);
    rpc::Send<Name>(*view, "Rook"s);
    // The call by name skips the compile-time checks, so a string can be put where Ping declares a
    // float. The handler must not run for it, which is why the expected list holds two entries and
    // not three.
    view->RPC("Ping", RpcTarget::All, 0, "not a float");
    EXPECT_EQ(pinger->heard, (std::vector<std::string>{"0 0.5", "Rook"}));
}

} // namespace bf::test
