#pragma once
// Keeps a networked object's transform alike on every peer. The controlling peer streams
// its position, rotation and (optionally) scale; the other peers move their copy toward
// the last received values each physics step, at a rate of about 1 / (3 × the steps
// between two arrivals), and snap a world position that lands more than
// `khoangCachTeleport` away.
//
//     auto* view = root.AddComponent<NetworkView>();
//     view->AddObserved(root.AddComponent<NetworkSmoothing>());
#include <functional>

#include "network/SmoothingStream.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/FieldRegistry.h"
#include "platform/net/NetworkObservable.h"

namespace bf {

class NetworkView;

class NetworkSmoothing : public Component, public NetworkObservable {
public:
    enum class TypeSyncPosition { Lerp = 0, MoveTowards = 1 };
    enum class TypeSyncRotation { Lerp = 0, RotateTowards = 1 };

    Vector3 realPos = Vec3::zero;
    Quaternion realRot = Quat::identity;
    Quaternion lastRot = Quat::identity;
    Vector3 realScale = Vec3::zero;
    Vector3 lastPos = Vec3::zero;
    TypeSyncPosition typeSyncPosition = TypeSyncPosition::Lerp;
    TypeSyncRotation typeSyncRotation = TypeSyncRotation::Lerp;
    bool isSyncPosition = true;
    bool isSyncRotation = true;
    bool isSynceScale = false;
    bool isLocalPosition = false;
    float speedLerpPosition = 0;
    float speedLerpRotation = 0;
    float speedLerpScale = 0;
    float timeLerpPos = 0;
    float timeLerpRot = 0;
    float timeLerpPos2 = 0; // measured interval between new positions, capped at the ping
    float timeLerpRot2 = 0;
    bool isTeleport = false;
    float khoangCachTeleport = 1; // snap distance; 2 from the first frame on
    float t = 0;                  // interval in physics steps
    float z = 0;                  // rate divisor
    int countSyncPosition = 0;
    int countSyncRotation = 0;

    // The round trip in milliseconds that caps the measured interval; the room client's
    // ping when unset. ENet's estimate starts at 500 ms and falls near 0 on loopback, so
    // tests that need a known interval set their own.
    std::function<int()> pingSource;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnSerializeView(NetworkStream& stream, const NetworkMessageInfo& info) override;

    static void Expose(FieldRegistry::Builder<NetworkSmoothing>& f);

private:
    SmoothingStream::Flags flags() const { return {isSyncPosition, isSyncRotation, isSynceScale}; }
    Vector3 ownPosition() const;
    float PingSeconds() const;

    Ref<NetworkView> view_;
};

// The follow rate of one step: `interval` is the measured time between arrivals, `count`
// the steps since the last one (moved as the rate is taken), `divisor` 3 for positions and
// 1.9 for rotations. 1 while no interval is known; never above 1.
float NetworkSmoothingRate(float interval, float step, float divisor, int& count, float& t);

} // namespace bf
