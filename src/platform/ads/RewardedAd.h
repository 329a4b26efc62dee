#pragma once
#include "platform/ads/FullScreenAd.h"

namespace bf {

// A video the player chooses to watch for a reward. It can be closed at any time, and
// onEarnedReward comes only when it was watched to the end, before onClosed.
class RewardedAd final : public FullScreenAd {
public:
    RewardedAd(AdService& service, std::string unitId)
        : FullScreenAd(service, AdFormat::Rewarded, std::move(unitId)) {}

    UIEvent<const AdReward&> onEarnedReward;
    void DetachHandlers() override;

protected:
    void Deliver(const AdEvent& event) override;
};

} // namespace bf
