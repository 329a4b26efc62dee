/*
 * Presents a loaded full-screen ad through the provider, or queues a FailedToShow, and spends the
 * load once its presentation ends.
 */
#include "platform/ads/FullScreenAd.h"

#include <spdlog/spdlog.h>

#include "platform/ads/AdService.h"

namespace bf {

void FullScreenAd::Show() {
    AdService* ads = service();
    if (!ads || state() == State::Destroyed)
        return;
    if (state() == State::Showing) { // already answered by its own opening
        spdlog::warn("ads: {} '{}' is already on screen", AdFormatName(format()), unitId());
        return;
    }
    auto refuse = [&](int code, const char* message) {
        spdlog::debug("ads: {} '{}' not shown: {}", AdFormatName(format()), unitId(), message);
        ads->Post({.ad = id(), .kind = AdEvent::Kind::FailedToShow, .error = {code, message}});
    };
    if (state() != State::Loaded)
        return refuse(AdError::NotReady, "the ad is not loaded");
    if (ads->fullScreenShowing())
        return refuse(AdError::AlreadyShowing, "another full-screen ad is on screen");
    // Both marks precede the provider's Show: a FailedToShow posted from inside it frees the
    // screen at once, and claiming the screen afterwards would leave it taken.
    SetState(State::Showing);
    ads->BeginFullScreen(id());
    ads->provider().Show(*this);
}

// A refusal delivered while the ad is still Loaded leaves it Loaded, so it can be shown later.
void FullScreenAd::Deliver(const AdEvent& event) {
    // A presentation that ended (closed, or refused by the provider) spends the load.
    if ((event.kind == AdEvent::Kind::Closed || event.kind == AdEvent::Kind::FailedToShow) &&
        state() == State::Showing)
        SetState(State::Spent);
    Ad::Deliver(event);
}

} // namespace bf
