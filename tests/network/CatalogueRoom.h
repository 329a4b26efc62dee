#pragma once
// A real room server and engines in one process, with one networked object per component
// that owns messages in the catalogue. On each object sits a stand-in for that component:
// it receives every message the catalogue gives the component, through rpc::Receive, and
// records each call that reaches it as text.
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "server/RoomFixture.h"

namespace bf::test {

template <class... T>
struct TypeList {};

using Owners = TypeList<GameManager, ForceFieldEffect, Gun, Player, InformationPlayer, ListSpawnPosition,
                        SpawnBullet, ExplodingProjectile, destroyMe, ParentGunItem, MatchNetworkManager, AI>;

template <class... O>
constexpr size_t CountOf(TypeList<O...>) {
    return sizeof...(O);
}
inline constexpr size_t kOwnerCount = CountOf(Owners{});

template <class Owner, class... O>
constexpr size_t IndexIn(TypeList<O...>) {
    constexpr bool match[] = {std::is_same_v<Owner, O>...};
    for (size_t i = 0; i < sizeof...(O); ++i)
        if (match[i])
            return i;
    return sizeof...(O);
}
template <class Owner>
inline constexpr size_t kOwnerIndex = IndexIn<Owner>(Owners{});

// Calls fn.template operator()<M>(k) for every message M of the catalogue, k its position.
template <class Fn>
void ForEachMessage(Fn&& fn) {
    [&]<class... M>(std::tuple<M...>*) {
        int k = 0;
        (fn.template operator()<M>(k++), ...);
    }(static_cast<rpc::Catalogue*>(nullptr));
}

inline std::string Describe(const NetValue& v) {
    if (auto* i = v.Get<int32_t>())
        return std::to_string(*i);
    if (auto* f = v.Get<float>())
        return fmt::format("{}f", *f);
    if (auto* b = v.Get<bool>())
        return *b ? "true" : "false";
    if (auto* s = v.Get<std::string>())
        return "\"" + *s + "\"";
    return NetTypeName(v.type());
}

// "SyncHP(1001, 2.5f)"
inline std::string Describe(std::string_view name, const std::vector<NetValue>& args) {
    std::string text(name);
    text += "(";
    for (size_t i = 0; i < args.size(); ++i)
        text += (i ? ", " : "") + Describe(args[i]);
    return text + ")";
}

// The stand-ins' ListIndex lists (the spawn map) hold this many entries.
inline constexpr int kListLength = 8;

template <class Owner>
class StandIn : public Component {
public:
    std::vector<std::string> calls;

    void Awake() override {
        NetworkView& view = *GetComponent<NetworkView>();
        std::set<std::string_view> names; // the two senders of one message share its receiver
        ForEachMessage([&]<class M>(int) {
            if constexpr (std::is_same_v<typename M::Owner, Owner>) {
                if (!names.insert(M::name).second)
                    return;
                auto record = [this](const auto&... args) { calls.push_back(Describe(M::name, {NetValue(args)...})); };
                if constexpr (M::hasListIndex)
                    rpc::Receive<M>(view, this, record, [] { return kListLength; });
                else
                    rpc::Receive<M>(view, this, record);
            }
        });
    }
};

inline std::string StandInTemplate(size_t owner) { return "StandIn" + std::to_string(owner); }

inline void RegisterStandIns(Engine& engine) {
    [&]<class... O>(TypeList<O...>) {
        (engine.RegisterTemplate(StandInTemplate(kOwnerIndex<O>),
                                 [](GameObject& root) {
                                     root.AddComponent<NetworkView>();
                                     root.AddComponent<StandIn<O>>();
                                 }),
         ...);
    }(Owners{});
}

// Peers a (master), b and c in one room, and one stand-in object per owner created by a.
class CatalogueRoom : public RoomFixture {
protected:
    std::array<int, kOwnerCount> viewIds{};

    void SetUp() override {
        RoomFixture::SetUp();
        MatchInOrder({"a", "b", "c"});
        for (auto& p : peers)
            RegisterStandIns(*p->engine);
        for (size_t o = 0; o < kOwnerCount; ++o) {
            GameObject* go = peers[0]->client->Instantiate(StandInTemplate(o), Vec3::zero, Quat::identity);
            ASSERT_NE(go, nullptr);
            viewIds[o] = go->GetComponent<NetworkView>()->viewID();
        }
        ASSERT_TRUE(StepUntil([&] {
            for (auto& p : peers)
                for (int id : viewIds)
                    if (!p->client->GetView(id))
                        return false;
            return true;
        }));
    }

    // A peer that joins the room now, after everything above.
    Peer& JoinLate(const char* nick) {
        Peer& p = AddMatchedPeer(nick);
        RegisterStandIns(*p.engine);
        EXPECT_TRUE(StepUntil([&] { return p.client->inRoom(); }));
        return p;
    }

    NetworkView& ViewOf(size_t peer, size_t owner) { return *peers[peer]->client->GetView(viewIds[owner]); }

    template <class Owner>
    StandIn<Owner>& StandInOf(size_t peer) {
        return *ViewOf(peer, kOwnerIndex<Owner>).template GetComponent<StandIn<Owner>>();
    }

    // What every stand-in of one peer recorded, by owner.
    std::array<std::vector<std::string>, kOwnerCount> CallsAt(size_t peer) {
        std::array<std::vector<std::string>, kOwnerCount> out;
        [&]<class... O>(TypeList<O...>) {
            ((out[kOwnerIndex<O>] = StandInOf<O>(peer).calls), ...);
        }(Owners{});
        return out;
    }
    void ClearCalls() {
        for (size_t p = 0; p < peers.size(); ++p)
            [&]<class... O>(TypeList<O...>) { (StandInOf<O>(p).calls.clear(), ...); }(Owners{});
    }
};

} // namespace bf::test
