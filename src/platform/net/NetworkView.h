#pragma once
// The replication handle of a networked object: a view id unique in the room, the
// player that controls it, the components whose state it streams, and the named
// remote procedure calls it receives.
//
// [SECTION] Identity     viewID, ownerActorNr, isMine, isSceneView, isRoomObject
// [SECTION] Calls        RPC, RegisterRpc
// [SECTION] Streams      AddObserved, IsObserved
//
// A view comes to be in one of two ways. Instantiated by NetworkClient, it gets a
// server-granted id and an owner before Awake. Placed by a scene builder, it is a scene
// view: the builder gives it a fixed id below WireLimits::kFirstDynamicViewId with
// SetSceneViewId, and it behaves as a room object, controlled by the master client.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/net/NetArgs.h"
#include "platform/net/NetworkMessageInfo.h"
#include "platform/net/NetworkStream.h"
#include "platform/net/WireMessages.h"

namespace bf {

using RpcTarget = wire::RpcTarget;
using RpcHandler = std::function<void(const NetArgs& args, const NetworkMessageInfo& info)>;

class NetworkClient;
struct NetworkPlayer;

class NetworkView final : public Component {
public:
    // --- [SECTION] Identity -----------------------------------------------------------------
    int viewID() const { return viewId_; }
    // The owning player's actor number; 0 for room objects and scene views.
    int ownerActorNr() const { return owner_; }
    int creatorActorNr() const { return creator_; }
    bool isSceneView() const { return sceneView_; }
    bool isRoomObject() const { return owner_ == 0; }
    // The actor that controls the view now: the owner, or the master client.
    int controllerActorNr() const;
    // True on the controlling peer only; true everywhere offline or without a room
    // client, where every object is local.
    bool isMine() const;
    // What the creator passed to Instantiate.
    const NetArgs& instantiationData() const { return data_; }
    // Scene builders only, before the object wakes: 1 .. kFirstDynamicViewId - 1.
    void SetSceneViewId(int id);

    // --- [SECTION] Calls --------------------------------------------------------------------
    // Calls `method` on this view on the peers `target` names, with `args` converted to
    // NetValue (int, float, double as float, bool, strings, Vector3, Quaternion, int
    // and float vectors). Refused with a log line, and run nowhere, outside a room or
    // past the wire limits.
    template <class... Args>
    void RPC(std::string_view method, RpcTarget target, Args&&... args) {
        SendRpc(method, target, 0, {NetValue(std::forward<Args>(args))...});
    }
    // To one player of the room.
    template <class... Args>
    void RPC(std::string_view method, const NetworkPlayer& player, Args&&... args) {
        SendRpc(method, RpcTarget::Player, ActorOf(player), {NetValue(std::forward<Args>(args))...});
    }
    void SendRpc(std::string_view method, RpcTarget target, int targetActor, std::vector<NetValue> args);

    // Runs `handler` for each call of `method` that reaches this view while `owner` lives.
    // Register in Awake or OnEnable: calls already buffered in the room arrive in the
    // same frame as the object. Several handlers may share a name; each runs.
    void RegisterRpc(Component* owner, std::string method, RpcHandler handler);
    void UnregisterRpcs(Component* owner);
    // Runs the handlers of `method`; false (with a log line) when there are none.
    bool Invoke(std::string_view method, const NetArgs& args, int senderActor);

    // --- [SECTION] Streams ------------------------------------------------------------------
    // Adds a component implementing NetworkObservable to the streamed ones, in order;
    // every peer's copy of the object must observe the same components in the same order.
    void AddObserved(Component* component);
    bool IsObserved(const Component* component) const;
    bool hasObserved() const { return !observed_.empty(); }
    // Writes (controller) or reads (others) every observed component; false on a read
    // that did not match what was written.
    bool Serialize(NetworkStream& stream, int senderActor);

    void Awake() override;
    void OnDestroy() override;

private:
    friend class NetworkViewRegistry;
    struct Handler {
        Ref<Component> owner;
        RpcHandler fn;
    };
    static int ActorOf(const NetworkPlayer& player);
    NetworkMessageInfo MessageInfo(int senderActor);
    NetworkClient* client() const;

    int viewId_ = 0;
    int owner_ = 0;
    int creator_ = 0;
    bool sceneView_ = false;
    Ref<GameObject> root_;      // the instantiated object this view came with
    NetArgs data_;
    std::map<std::string, std::vector<Handler>, std::less<>> handlers_;
    std::vector<Ref<Component>> observed_;
    bool registered_ = false;
};

} // namespace bf
