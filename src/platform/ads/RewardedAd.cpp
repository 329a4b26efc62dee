/*
 * Diverts the earned-reward event to its own listeners and leaves every other event to the
 * full-screen base class.
 */
#include "platform/ads/RewardedAd.h"

#include "platform/ads/AdProvider.h"

namespace bf {

void RewardedAd::DetachHandlers() {
    FullScreenAd::DetachHandlers();
    onEarnedReward.RemoveAllListeners();
}

void RewardedAd::Deliver(const AdEvent& event) {
    if (event.kind == AdEvent::Kind::EarnedReward)
        onEarnedReward.Invoke(event.reward);
    else
        FullScreenAd::Deliver(event);
}

} // namespace bf
