#pragma once
// The advertising service of one engine: the ads the game created, the provider that
// fills and shows them, and the one queue through which every callback reaches the game.
// Providers report with Post; at the start of each frame the service hands the queued
// answers to their ads in the order they were posted, so handlers always run on the main
// loop between frames' work, and a handler never runs inside the Load or Show that led
// to it. Add it after the UI and the event system, whose overlay the house provider uses:
//
//     engine.AddSubsystem<AdService>(engine, AdConfig::Load("config/ads.json"));
//
// [SECTION] Settings    config, house creatives
// [SECTION] Provider    provider, house, SetProvider
// [SECTION] Ads         Find, fullScreenShowing, Post
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/ads/AdConfig.h"
#include "platform/ads/AdCreative.h"
#include "platform/ads/AdProvider.h"
#include "platform/core/Subsystem.h"

namespace bf {

class Engine;
class HouseAdProvider;

class AdService final : public Subsystem {
public:
    AdService(Engine& engine, AdConfig config = {});
    ~AdService() override;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // --- [SECTION] Settings ----------------------------------------------------------------
    const AdConfig& config() const { return config_; }
    // The house provider's posters, drawn in turn; a request's keywords pick among them.
    void AddHouseCreative(AdCreative creative) { creatives_.push_back(std::move(creative)); }
    const std::vector<AdCreative>& houseCreatives() const { return creatives_; }

    // --- [SECTION] Provider ----------------------------------------------------------------
    AdProvider& provider() { return *provider_; }
    // The house provider while it serves (it does unless replaced), for its test controls.
    HouseAdProvider* house() const { return house_; }
    // Ads already loaded or on screen through the old provider are dropped by it, and
    // must be loaded again.
    void SetProvider(std::unique_ptr<AdProvider> provider);

    // --- [SECTION] Ads ---------------------------------------------------------------------
    Ad* Find(AdId id) const;
    // A full-screen ad is on screen: from its Show until its provider reports it closed.
    bool fullScreenShowing() const { return showing_ != 0; }
    // A provider's report, delivered at the start of the next frame.
    void Post(AdEvent event);

    void OnFrameBegin() override;
    void OnShutdown() override;

private:
    friend class Ad;
    friend class FullScreenAd;
    void Register(Ad& ad);
    void Unregister(Ad& ad);
    // Full-screen ads take the screen one at a time.
    void BeginFullScreen(AdId id) { showing_ = id; }

    Engine& engine_;
    AdConfig config_;
    std::vector<AdCreative> creatives_;
    std::unique_ptr<AdProvider> provider_;
    HouseAdProvider* house_ = nullptr;
    std::unordered_map<AdId, Ad*> ads_;
    AdId nextId_ = 1;
    AdId showing_ = 0;
    std::vector<AdEvent> queue_;
};

} // namespace bf
