#pragma once
#include "platform/ads/Ad.h"

namespace bf {

// An ad that takes the whole screen until the player closes it (interstitials, rewarded
// videos, app-open ads). One is on screen at a time, and each load shows once.
class FullScreenAd : public Ad {
public:
    // Presents the loaded ad: onOpening, onImpression and onPaid follow, then onClosed.
    // Not loaded, or another full-screen ad on screen: onFailedToShow. Ignored while this
    // one is on screen.
    void Show();
    bool isShowing() const { return state() == State::Showing; }

protected:
    using Ad::Ad;
    void Deliver(const AdEvent& event) override;
};

} // namespace bf
