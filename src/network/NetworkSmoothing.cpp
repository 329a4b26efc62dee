/*
 * Makes a copy follow the transform its controlling peer sends. OnSerializeView stores the
 * received targets, and FixedUpdate moves the copy toward them, then lets Track measure the time
 * between changed targets. That interval sets the rate of later steps, so moving comes before
 * measuring. Position and rotation each have their own interval and count, while scale is copied
 * outright.
 */
#include "network/NetworkSmoothing.h"

#include <spdlog/spdlog.h>

#include "network/SendRates.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"

namespace bf {

// With interval 0.5, step 0.125 and divisor 3, t is 4: counts 0, 1, 2 and 3 give 1/12, 1/9, 1/6
// and 1/3. At count 4 nothing is left of t, so the count steps back to 3 and the rate stays 1/3
// instead of dividing by zero.
float NetworkSmoothingRate(float interval, float step, float divisor, int& count, float& t) {
    if (interval == 0)
        return 1;
    t = interval / step;
    if (t <= 0)
        return 1;
    float rate;
    if (t - count > 0) {
        rate = 1 / (t - count) / divisor;
        ++count;
    } else {
        --count;
        rate = 1 / (t - count) / divisor;
    }
    // An interval of a quarter step gives 1 / 0.25 / 3 = 1.33, which is cut to 1.
    return rate >= 1 ? 1 : rate;
}

namespace {
// The bookkeeping after a step: on a new value, the time since the previous one becomes
// the interval (capped at the ping); otherwise the time grows and the count restarts.
// True when the value was new.
template <class V>
bool Track(V& last, const V& real, bool isNew, float& time, float& interval, int& count, float dt, float ping) {
    if (!isNew) {
        time += dt;
        count = 0;
        return false;
    }
    // The time is still 0 when new values come in successive steps, or at the very first one; the
    // interval then keeps its earlier value.
    if (time != 0)
        interval = time;
    // With a ping of 0.05 s a measured 0.1 s becomes 0.05 s. A ping of 0 makes the interval 0, for
    // which NetworkSmoothingRate answers 1, so the copy takes the target in one step.
    if (interval >= ping)
        interval = ping;
    time = 0;
    last = real;
    return true;
}
} // namespace

void NetworkSmoothing::Awake() {
    view_ = GetComponent<NetworkView>();
    if (!view_ || !view_->IsObserved(this))
        spdlog::warn("NetworkSmoothing on '{}' is not observed by its network view; its stream is unused",
                     gameObject().name());
}

void NetworkSmoothing::Start() {
    NetworkClient* client = engine().Get<NetworkClient>();
    if (client)
        SendRates::FirstFrame().ApplyTo(*client);
    khoangCachTeleport = 2;
    // The targets start at the object's own transform; left at their defaults, they would pull a
    // copy to the origin before its first data arrives.
    realPos = ownPosition();
    realRot = transform().rotation();
    if (isSynceScale)
        realScale = transform().localScale();
    if (!client || client->offlineMode() || !client->inRoom())
        SetEnabled(false); // offline play has nothing to follow
}

Vector3 NetworkSmoothing::ownPosition() const {
    return isLocalPosition ? transform().localPosition() : transform().position();
}

// Converts milliseconds to the seconds Track counts in, 80 becoming 0.08. Without a source or a
// client the result is 0, which also caps the interval at 0.
float NetworkSmoothing::PingSeconds() const {
    if (pingSource)
        return pingSource() / 1000.0f;
    NetworkClient* client = engine().Get<NetworkClient>();
    return client ? client->GetPing() / 1000.0f : 0.0f;
}

void NetworkSmoothing::FixedUpdate() {
    const float dt = Time::fixedDeltaTime();
    NetworkClient* client = engine().Get<NetworkClient>();
    // Stands before the ownership test, so the rates are applied on the controlling peer too.
    if (auto rates = SendRates::ForPhysicsStep(dt); rates && client)
        rates->ApplyTo(*client);
    if (!view_ || view_->isMine())
        return;
    Transform& tr = transform();
    // The flag was raised at the end of an earlier step, so the snap goes to the target as it is
    // now, which may be newer than the one that raised it.
    if (isTeleport) {
        if (!isLocalPosition)
            tr.SetPosition(realPos);
        isTeleport = false;
    }
    if (isSyncPosition) {
        // z and t are shared by position and rotation, so each part sets z before taking its rate,
        // and t is overwritten by the later one.
        z = 3;
        speedLerpPosition = NetworkSmoothingRate(timeLerpPos2, dt, z, countSyncPosition, t);
        Vector3 p = ownPosition();
        p = typeSyncPosition == TypeSyncPosition::MoveTowards ? Vec3::MoveTowards(p, realPos, speedLerpPosition)
                                                              : Vec3::Lerp(p, realPos, speedLerpPosition);
        if (isLocalPosition)
            tr.SetLocalPosition(p);
        else
            tr.SetPosition(p);
    }
    if (isSyncRotation) {
        z = 1.9f;
        speedLerpRotation = NetworkSmoothingRate(timeLerpRot2, dt, z, countSyncRotation, t);
        tr.SetRotation(typeSyncRotation == TypeSyncRotation::RotateTowards
                           ? Quat::RotateTowards(tr.rotation(), realRot, speedLerpRotation)
                           : Quat::Lerp(tr.rotation(), realRot, speedLerpRotation));
    }
    if (isSynceScale) {
        speedLerpScale = 1;
        tr.SetLocalScale(realScale);
    }
    const float ping = PingSeconds();
    // The distance is what remains after this step's move: a gap of 10 at rate 0.25 leaves 7.5,
    // more than 2, so the next step snaps. It is tested only when the target is new.
    if (isSyncPosition && Track(lastPos, realPos, !Vec3::Approximately(lastPos, realPos), timeLerpPos, timeLerpPos2,
                                countSyncPosition, dt, ping))
        if (!isLocalPosition && Vec3::Distance(tr.position(), realPos) > khoangCachTeleport)
            isTeleport = true;
    if (isSyncRotation)
        Track(lastRot, realRot, !Quat::Approximately(lastRot, realRot), timeLerpRot, timeLerpRot2, countSyncRotation,
              dt, ping);
}

void NetworkSmoothing::OnSerializeView(NetworkStream& stream, const NetworkMessageInfo&) {
    SmoothingStream state;
    if (stream.isWriting()) {
        state.position = ownPosition();
        state.rotation = transform().rotation();
        state.scale = transform().localScale();
        state.Write(stream, flags());
        return;
    }
    // Reading goes through a local state that starts from the current targets, so a failed read
    // changes none of them.
    state = {realPos, realRot, realScale};
    if (!state.Read(stream, flags()))
        return;
    if (isSyncPosition) {
        realPos = state.position;
        // Back to 0 so that the next rate is taken from the whole interval.
        countSyncPosition = 0;
    }
    if (isSyncRotation) {
        realRot = state.rotation;
        countSyncRotation = 0;
    }
    if (isSynceScale)
        realScale = state.scale;
}

void NetworkSmoothing::Expose(FieldRegistry::Builder<NetworkSmoothing>& f) {
    f.Field("speedLerpPosition", &NetworkSmoothing::speedLerpPosition)
        .Field("isTeleport", &NetworkSmoothing::isTeleport)
        .Field("realPos", &NetworkSmoothing::realPos);
}

} // namespace bf
