/*
 * Ties a networked object to the room: it works out who controls the view, runs incoming calls on
 * registered handlers and passes streams through the observed components. Awake registers a view
 * that already has an id with the client, and OnDestroy undoes that. Handlers and observed
 * components are game code that may destroy the view while it runs, so Invoke and Serialize loop
 * over copies and test a weak reference to the view itself.
 */
#include "platform/net/NetworkView.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkObservable.h"
#include "platform/net/NetworkPlayer.h"
#include "platform/net/NetworkRoom.h"
#include "platform/net/RpcDelivery.h"
#include "platform/net/WireLimits.h"

namespace bf {

NetworkClient* NetworkView::client() const { return engine().Get<NetworkClient>(); }

int NetworkView::ActorOf(const NetworkPlayer& player) { return player.actorNumber; }

int NetworkView::controllerActorNr() const {
    // An owner wins; an unowned view follows whoever is master at the time of the call, so the
    // answer can change between calls. 0 means there is no room.
    if (owner_ != 0)
        return owner_;
    NetworkClient* c = client();
    return c && c->currentRoom() ? c->currentRoom()->masterClientId() : 0;
}

bool NetworkView::isMine() const {
    NetworkClient* c = client();
    if (!c || c->offlineMode())
        return true;
    // Outside a room an unowned view has controller 0, so membership is tested before the numbers
    // are compared.
    return c->inRoom() && controllerActorNr() == c->localActorNumber();
}

NetworkMessageInfo NetworkView::MessageInfo(int senderActor) {
    NetworkMessageInfo info{senderActor, this};
    NetworkClient* c = client();
    const NetworkRoom* room = c ? c->currentRoom() : nullptr;
    if (!c || c->offlineMode() || !room) {
        info.senderIsMaster = info.senderIsController = true;
        return info;
    }
    info.senderIsMaster = senderActor == room->masterClientId();
    info.senderIsController = senderActor == controllerActorNr();
    return info;
}

void NetworkView::SetSceneViewId(int id) {
    // Awake registers the view under its id, so an id set later would not reach the client.
    if (awoken()) {
        spdlog::error("SetSceneViewId({}) on '{}' after it woke; set it in the scene builder",
                      id, gameObject().name());
        return;
    }
    if (id <= 0 || id >= WireLimits::kFirstDynamicViewId) {
        spdlog::error("scene view id {} on '{}' is outside 1..{}", id, gameObject().name(),
                      WireLimits::kFirstDynamicViewId - 1);
        return;
    }
    viewId_ = id;
    sceneView_ = true;
    // Without an owner, controllerActorNr falls through to the master client.
    owner_ = 0;
}

void NetworkView::Awake() {
    if (NetworkClient* c = client(); c && viewId_ != 0)
        registered_ = c->RegisterView(*this);
}

void NetworkView::OnDestroy() {
    // Only a view that the client accepted in Awake is unregistered, and at most once.
    if (!registered_)
        return;
    if (NetworkClient* c = client())
        c->UnregisterView(*this);
    registered_ = false;
}

void NetworkView::SendRpc(std::string_view method, RpcTarget target, int targetActor,
                          std::vector<NetValue> args) {
    NetworkClient* c = client();
    // With no client the call either runs here at once, as sender 0, or is dropped, depending on
    // what RpcDelivery says for the target.
    if (!c) {
        // An engine without a room client is offline play outside a room.
        if (RpcDelivery::For({.target = target, .offline = true}).runHere)
            Invoke(method, NetArgs(std::move(args)), 0);
        return;
    }
    c->SendRpc(*this, method, target, targetActor, std::move(args));
}

void NetworkView::RegisterRpc(Component* owner, std::string method, RpcHandler handler) {
    handlers_[std::move(method)].push_back({Ref<Component>(owner), std::move(handler)});
}

void NetworkView::UnregisterRpcs(Component* owner) {
    for (auto& [name, list] : handlers_)
        std::erase_if(list, [&](const Handler& h) { return h.owner.Get() == owner; });
}

bool NetworkView::Invoke(std::string_view method, const NetArgs& args, int senderActor) {
    auto it = handlers_.find(method);
    // Handlers of dead owners go first, so a method whose owners have all died is reported as
    // having none.
    if (it != handlers_.end())
        std::erase_if(it->second, [](const Handler& h) { return !h.owner; });
    if (it == handlers_.end() || it->second.empty()) {
        spdlog::warn("RPC '{}' ({}) reached view {} on '{}', which has no handler for it", method,
                     args.Signature(), viewId_, gameObject().name());
        return false;
    }
    // Built once, before the first handler, so all handlers of this call see the same flags even
    // if one of them changes the room.
    NetworkMessageInfo info = MessageInfo(senderActor);
    // A handler may register more handlers or destroy this object: run a copy, and check
    // each owner is still alive before its turn.
    std::vector<Handler> run = it->second;
    Ref<NetworkView> self(this);
    for (Handler& h : run) {
        if (!self)
            break;
        if (h.owner)
            h.fn(args, info);
    }
    return true;
}

void NetworkView::AddObserved(Component* component) {
    // Serialize uses the result of the same cast without a null test, and relies on this check for
    // it.
    if (!dynamic_cast<NetworkObservable*>(component)) {
        spdlog::error("AddObserved on '{}': the component does not implement NetworkObservable",
                      gameObject().name());
        return;
    }
    if (!IsObserved(component))
        observed_.emplace_back(component);
}

bool NetworkView::IsObserved(const Component* component) const {
    return std::any_of(observed_.begin(), observed_.end(),
                       [&](const Ref<Component>& r) { return r.Get() == component; });
}

bool NetworkView::Serialize(NetworkStream& stream, int senderActor) {
    NetworkMessageInfo info = MessageInfo(senderActor);
    // A callback may destroy this view or its object; copy the list and stop if it does.
    Ref<NetworkView> self(this);
    std::vector<Ref<Component>> observed = observed_;
    for (const Ref<Component>& r : observed) {
        Component* c = r.Get();
        // A component that has died is skipped, and neither reads nor writes anything in the
        // stream.
        if (!c)
            continue;
        dynamic_cast<NetworkObservable*>(c)->OnSerializeView(stream, info);
        // Values of successive components follow each other with no marker between them, so after
        // a mismatch the next component could not find its own start. The self test comes first
        // because the view may be gone by now.
        if (!self || !stream.ok())
            return false;
    }
    return true;
}

} // namespace bf
