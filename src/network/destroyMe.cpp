#include "network/destroyMe.h"

#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"

namespace bf {

namespace msg = rpc::destroyMe;

void destroyMe::Awake() {
    view_ = GetComponent<NetworkView>();
    // Registered at creation, so that a request already on its way finds the receiver.
    if (view_)
        rpc::Receive<msg::RequestMasterClientDestroy>(*view_, this, &destroyMe::RequestMasterClientDestroy);
}

void destroyMe::Update() {
    timer += Time::deltaTime();
    if (deathtimer > timer)
        return;
    NetworkClient* client = engine().Get<NetworkClient>();
    const bool online = client && client->inRoom() && !client->offlineMode();
    if (online && isAttachView && view_)
        rpc::Send<msg::RequestMasterClientDestroy>(*view_);
    else
        engine().Destroy(&gameObject());
}

// Delivered to the master client only; any peer whose timer ran out may ask.
void destroyMe::RequestMasterClientDestroy() {
    NetworkClient* client = engine().Get<NetworkClient>();
    if (client && client->isMasterClient())
        client->Destroy(&gameObject());
}

void destroyMe::Expose(FieldRegistry::Builder<destroyMe>& f) {
    f.Field("timer", &destroyMe::timer).Field("isAttachView", &destroyMe::isAttachView);
}

} // namespace bf
