#pragma once
// What stands behind the advertising service: a network that fills requests and puts
// ads on the screen. The service keeps the ads' states and the order of their callbacks;
// a provider decides what fills, shows it, and reports each step with AdService::Post on
// the main thread (a provider over a network SDK hands its threads' answers over to the
// main loop first). The built-in provider is HouseAdProvider.
#include <cstdint>

#include "platform/ads/Ad.h"
#include "platform/ads/AdTypes.h"

namespace bf {

class BannerView;

// One step of an ad's life, as a provider reports it.
struct AdEvent {
    enum class Kind : uint8_t { Loaded, FailedToLoad, Opening, Impression, Paid, EarnedReward, Closed, FailedToShow };
    AdId ad = 0;
    Kind kind = Kind::Loaded;
    uint32_t loadSerial = 0; // Loaded and FailedToLoad: the load answered (Ad::loadSerial)
    AdError error{};         // FailedToLoad, FailedToShow
    AdValue value{};         // Paid
    AdReward reward{};       // EarnedReward
};

class AdProvider {
public:
    virtual ~AdProvider() = default;
    // Starts loading an ad of the ad's format and unit; answered by Loaded or
    // FailedToLoad carrying the ad's current loadSerial. Replaces a load still running.
    virtual void Load(const Ad& ad, const AdRequest& request) = 0;
    // Presents a loaded full-screen ad: Opening, Impression, Paid, for a rewarded video
    // EarnedReward once it is watched to the end, then Closed when dismissed; or
    // FailedToShow when it cannot.
    virtual void Show(const Ad& ad) = 0;
    // A banner is drawn while it is loaded and visible.
    virtual void SetBannerVisible(const BannerView& banner, bool visible) = 0;
    // The ad is gone: forget it, take it off the screen, report nothing more about it.
    virtual void Drop(AdId ad) = 0;
    // Every frame, before the service delivers: `unscaledDeltaTime` of wall time passed.
    virtual void Update(float /*unscaledDeltaTime*/) {}
    // The engine shuts down: take everything off the screen.
    virtual void Shutdown() {}
};

} // namespace bf
