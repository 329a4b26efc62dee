#pragma once
// Base of the four ad formats (BannerView, InterstitialAd, RewardedAd, AppOpenAd): an ad
// of one unit that the game creates, attaches handlers to, loads and shows:
//
//     auto ad = std::make_unique<InterstitialAd>(ads, ads.config().unit(AdFormat::Interstitial));
//     ad->onLoaded.AddListener(this, &Shop::OnAdLoaded);   // quiet once the owner is destroyed
//     ad->Load(AdRequest{}.AddKeyword("Game"));
//     ...
//     if (ad->IsLoaded()) ad->Show();
//
// Every callback arrives on the main loop, at the start of a frame (AdService), never
// from inside the call that caused it. Destroying the object, or Destroy(), takes the ad
// off the screen and ends its callbacks; an ad outlived by its service does nothing.
#include <cstdint>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/ui/UIEvent.h"

namespace bf {

class AdService;
struct AdEvent;

using AdId = uint32_t; // unique within one service; 0 is no ad

class Ad {
public:
    enum class State : uint8_t {
        Idle,      // new, or its last load failed
        Loading,
        Loaded,
        Showing,   // full-screen formats: on screen until closed
        Spent,     // full-screen formats: shown once; load again for another
        Destroyed,
    };

    virtual ~Ad();
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    // --- Callbacks --------------------------------------------------------------------------
    UIEvent<> onLoaded;
    UIEvent<const AdError&> onFailedToLoad;
    UIEvent<> onOpening;                   // a full-screen ad was presented
    UIEvent<> onClosed;                    // a full-screen ad was dismissed
    UIEvent<const AdError&> onFailedToShow; // Show found nothing to present
    UIEvent<> onImpression;                // the ad was seen (a banner: each load it is first drawn)
    UIEvent<const AdValue&> onPaid;        // what the impression earned
    // Removes every listener of every callback, before the game lets go of an ad.
    virtual void DetachHandlers();

    // --- Operations -------------------------------------------------------------------------
    // Asks the provider for an ad; onLoaded or onFailedToLoad follows. A new load replaces
    // one still running. Ignored while the ad is on screen or destroyed.
    void Load(const AdRequest& request = {});
    // Off the screen, no more callbacks, never loads again.
    void Destroy();

    AdId id() const { return id_; }
    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    State state() const { return state_; }
    bool IsLoaded() const { return state_ == State::Loaded; }
    // Which load an answer belongs to: answers to a replaced load are dropped.
    uint32_t loadSerial() const { return loadSerial_; }

protected:
    Ad(AdService& service, AdFormat format, std::string unitId);
    // Applies an answer of the provider and calls the handlers; the service calls it.
    virtual void Deliver(const AdEvent& event);
    AdService* service() const { return service_; }
    void SetState(State state) { state_ = state; }

private:
    friend class AdService;
    AdService* service_; // null once the service is gone
    AdFormat format_;
    std::string unitId_;
    AdId id_ = 0;
    uint32_t loadSerial_ = 0;
    State state_ = State::Idle;
};

} // namespace bf
