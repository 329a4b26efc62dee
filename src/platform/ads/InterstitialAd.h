#pragma once
#include "platform/ads/FullScreenAd.h"

namespace bf {

// A full-screen ad between two moments of play; it may be closed once its countdown ends.
class InterstitialAd final : public FullScreenAd {
public:
    InterstitialAd(AdService& service, std::string unitId)
        : FullScreenAd(service, AdFormat::Interstitial, std::move(unitId)) {}
};

} // namespace bf
