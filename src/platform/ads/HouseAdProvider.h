#pragma once
// The built-in ad network: our own posters (AdService::houseCreatives) instead of a
// remote one, so the game's ad flows run with no network at all. A load answers after
// `loadDelay` seconds of wall time, filled at the format's fill rate; a full-screen ad
// shows a poster over everything with a countdown in wall time (it runs while the game
// is paused): an interstitial or app-open ad may be closed when it ends, a rewarded
// video may be closed at any time and grants its reward only when it ran to the end.
// While a full-screen ad is up the pointer is freed and the keyboard focus dropped, so
// nothing reaches the game underneath; both come back as they were when it closes.
//
// Only the ad units of the settings (AdConfig::units) are served; others fail to load
// with InvalidRequest.
//
// [SECTION] Test controls   SetLoadDelay, SetFillRate, FailNextLoad, FinishNow, CloseNow
// [SECTION] On screen       fullScreenAd, remaining, overlay
#include <array>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ads/AdConfig.h"
#include "platform/ads/AdProvider.h"
#include "platform/ads/HouseAdOverlay.h"
#include "platform/input/Cursor.h"

namespace bf {

class AdService;
class Engine;

class HouseAdProvider final : public AdProvider {
public:
    HouseAdProvider(Engine& engine, AdService& service);
    ~HouseAdProvider() override;

    // --- [SECTION] Test controls -------------------------------------------------------------
    // They change the settings from now on; loads already running keep what they drew.
    void SetLoadDelay(float seconds) { settings_.loadDelay = std::max(0.0f, seconds); }
    void SetFillRate(AdFormat format, float rate) { settings_.fillRate[Index(format)] = rate; }
    void SetSeconds(AdFormat format, float seconds) { settings_.seconds[Index(format)] = seconds; }
    // The next load of the format fails with `message` (code Internal), once.
    void FailNextLoad(AdFormat format, std::string message = "simulated load failure");
    // The full-screen ad on screen reaches the end of its countdown at once: a video
    // grants its reward, an interstitial may be closed.
    void FinishNow();
    // The full-screen ad on screen closes, as if its close button was pressed whether or
    // not it is offered yet; a video closed before its end grants nothing.
    void CloseNow();
    const HouseAdSettings& settings() const { return settings_; }

    // --- [SECTION] On screen -----------------------------------------------------------------
    // The full-screen ad up now, or 0.
    AdId fullScreenAd() const { return screen_.ad; }
    // Seconds left on its countdown.
    float remaining() const { return screen_.remaining; }
    HouseAdOverlay& overlay() { return overlay_; }

    // --- AdProvider ----------------------------------------------------------------------------
    void Load(const Ad& ad, const AdRequest& request) override;
    void Show(const Ad& ad) override;
    void SetBannerVisible(const BannerView& banner, bool visible) override;
    void Drop(AdId ad) override;
    void Update(float unscaledDeltaTime) override;
    void Shutdown() override;

private:
    static int Index(AdFormat format) { return static_cast<int>(format); }
    struct PendingLoad {
        AdId ad;
        uint32_t serial;
        AdFormat format;
        float remaining;
        std::optional<AdError> failure; // decided when the request was made
        size_t creative;
    };
    struct Banner {
        size_t creative;
        bool visible;
        bool seen; // its impression of this load was reported
    };
    struct Screen {
        AdId ad = 0;
        AdFormat format = AdFormat::Interstitial;
        float remaining = 0, total = 0;
        bool finished = false;
    };

    const AdCreative& Creative(size_t index) const;
    size_t PickCreative(const AdRequest& request);
    void Complete(const PendingLoad& load);
    void ApplyBanner(AdId id);
    void Finish();
    void CloseScreen();
    void ReportImpression(AdId id);

    Engine& engine_;
    AdService& service_;
    HouseAdSettings settings_;
    std::mt19937 rng_;
    std::vector<PendingLoad> pending_;
    std::unordered_map<AdId, size_t> loaded_; // full-screen ads loaded: their creative
    std::unordered_map<AdId, Banner> banners_; // banners loaded
    std::array<std::optional<std::string>, kAdFormatCount> failNext_;
    size_t nextCreative_ = 0;
    Screen screen_;
    Cursor::State savedCursor_;
    HouseAdOverlay overlay_;
};

} // namespace bf
