#pragma once
// Streams a physics body's linear and angular velocity from the controlling peer and
// gives them to the other peers' copies every physics step. A character whose body was
// removed (a deathmatch bot's, at setup) keeps the stream's shape: it writes zero vectors
// and ignores what it reads.
#include "network/BodySyncStream.h"
#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"
#include "platform/net/NetworkObservable.h"

namespace bf {

class NetworkView;
class Rigidbody;

class NetworkBodySync : public Component, public NetworkObservable {
public:
    bool m_SynchronizeVelocity = true;
    bool m_SynchronizeAngularVelocity = true;
    Vector3 velocityReceived = Vec3::zero;
    Vector3 angularVelocityReceived = Vec3::zero;
    float speedLerp1 = 1; // follow factor

    void Awake() override;
    void FixedUpdate() override;
    void OnSerializeView(NetworkStream& stream, const NetworkMessageInfo& info) override;

    static void Expose(FieldRegistry::Builder<NetworkBodySync>& f);

private:
    BodySyncStream::Flags flags() const { return {m_SynchronizeVelocity, m_SynchronizeAngularVelocity}; }

    Ref<Rigidbody> body_; // null once the body is gone
    Ref<NetworkView> view_;
};

} // namespace bf
