/*
 * Passes a body's velocities between peers. OnSerializeView serves both directions: it writes the
 * body's current values, or stores what it read in the two received fields. FixedUpdate applies
 * those fields at every physics step, so the last values read hold until the next ones come. Both
 * rely on the references Awake looks up.
 */
#include "network/NetworkBodySync.h"

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Rigidbody.h"

namespace bf {

void NetworkBodySync::Awake() {
    body_ = GetComponent<Rigidbody>();
    view_ = GetComponent<NetworkView>();
    if (!view_ || !view_->IsObserved(this))
        spdlog::warn("NetworkBodySync on '{}' is not observed by its network view; its stream is unused",
                     gameObject().name());
}

void NetworkBodySync::FixedUpdate() {
    // Only copies in a room follow; a character played without one moves by itself.
    NetworkClient* client = engine().Get<NetworkClient>();
    if (!client || client->offlineMode() || !client->inRoom() || !view_ || view_->isMine() || !body_)
        return;
    // Set anew at each step, so a value given from outside has no effect. With a factor of 1 a
    // speed of 2 and a received 5 give 2 + (5 - 2) * 1 = 5, the received value at once.
    speedLerp1 = 1;
    const float k = Mathf::Clamp01(speedLerp1);
    Rigidbody& body = *body_;
    body.SetVelocity(body.velocity() + (velocityReceived - body.velocity()) * k);
    body.SetAngularVelocity(body.angularVelocity() + (angularVelocityReceived - body.angularVelocity()) * k);
}

void NetworkBodySync::OnSerializeView(NetworkStream& stream, const NetworkMessageInfo&) {
    BodySyncStream state;
    if (stream.isWriting()) {
        if (body_) {
            state.velocity = body_->velocity();
            state.angularVelocity = body_->angularVelocity();
        }
        state.Write(stream, flags());
        return;
    }
    // Read stands first so that the data is taken from the stream even without a body. After a
    // failed read the earlier velocities stay in force.
    if (!state.Read(stream, flags()) || !body_)
        return;
    velocityReceived = state.velocity;
    angularVelocityReceived = state.angularVelocity;
}

void NetworkBodySync::Expose(FieldRegistry::Builder<NetworkBodySync>& f) {
    f.Field("velocityReceived", &NetworkBodySync::velocityReceived)
        .Field("hasBody", [](const NetworkBodySync& s) { return s.body_.Get() != nullptr; });
}

} // namespace bf
