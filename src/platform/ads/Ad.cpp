/*
 * Keeps an ad's state between the game, the service and the provider. The constructor registers
 * with the service, Load hands the request to the provider, and the answer comes back through
 * Deliver, which updates the state and calls the handlers. Destroy cuts these ties for good, and
 * the destructor runs it too.
 */
#include "platform/ads/Ad.h"

#include <spdlog/spdlog.h>

#include "platform/ads/AdService.h"

namespace bf {

Ad::Ad(AdService& service, AdFormat format, std::string unitId)
    : service_(&service), format_(format), unitId_(std::move(unitId)) {
    service.Register(*this);
}

Ad::~Ad() { Destroy(); }

void Ad::DetachHandlers() {
    onLoaded.RemoveAllListeners();
    onFailedToLoad.RemoveAllListeners();
    onOpening.RemoveAllListeners();
    onClosed.RemoveAllListeners();
    onFailedToShow.RemoveAllListeners();
    onImpression.RemoveAllListeners();
    onPaid.RemoveAllListeners();
}

void Ad::Load(const AdRequest& request) {
    if (!service_ || state_ == State::Destroyed)
        return;
    if (state_ == State::Showing) {
        spdlog::warn("ads: {} '{}' is on screen; load it again after it closed", AdFormatName(format_), unitId_);
        return;
    }
    // A new serial makes the answer to an earlier load stale: after two loads it is 2, and Deliver
    // drops a load answer that carries 1. Loading an ad that is already loaded makes IsLoaded
    // false until the new answer.
    ++loadSerial_;
    state_ = State::Loading;
    spdlog::debug("ads: loading {} '{}'", AdFormatName(format_), unitId_);
    service_->provider().Load(*this, request);
}

void Ad::Destroy() {
    if (state_ == State::Destroyed)
        return;
    // Set first, so a second or nested call returns at once. The null pointer below keeps the ad
    // from using the service again.
    state_ = State::Destroyed;
    if (service_) {
        service_->provider().Drop(id_);
        service_->Unregister(*this);
        service_ = nullptr;
    }
}

void Ad::Deliver(const AdEvent& event) {
    using Kind = AdEvent::Kind;
    switch (event.kind) {
    case Kind::Loaded:
    case Kind::FailedToLoad:
        if (event.loadSerial != loadSerial_ || state_ != State::Loading)
            return; // the answer to a load that was replaced
        // The state changes before the handlers run, so one that asks IsLoaded, or loads again
        // after a failure, meets the new state.
        state_ = event.kind == Kind::Loaded ? State::Loaded : State::Idle;
        if (event.kind == Kind::Loaded)
            onLoaded.Invoke();
        else
            onFailedToLoad.Invoke(event.error);
        return;
    case Kind::Opening: return onOpening.Invoke();
    case Kind::Impression: return onImpression.Invoke();
    case Kind::Paid: return onPaid.Invoke(event.value);
    case Kind::Closed: return onClosed.Invoke();
    case Kind::FailedToShow: return onFailedToShow.Invoke(event.error);
    case Kind::EarnedReward: return; // rewarded videos only
    }
}

} // namespace bf
