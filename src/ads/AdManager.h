#pragma once
// The advertising controller: one per run, created in "Logo" (and in "MainMenu" and the
// gameplay scenes for runs that start there; later copies destroy themselves), kept
// across scene loads. It loads and shows the banner, the interstitial, the app-open ad
// and the rewarded video through the platform's AdService, and grants the rewards.
//
// What survives a scene or passes between components is in the store: the ready flags
// "RequestAds" and "RequestRewardAds" (cleared at creation and quit), "SuccessLoadAds",
// the reward selector "VideoAdRewarded" and the trial request ("IDItemReward",
// "IsWeaponReward", "IsSkinReward", "TypeWeaponReward").
//
// Rewards pay their store part even when the scene that asked for them is gone (the
// player left the result panel during the one-second wait, say); scene components are
// refreshed only when they exist.
#include <memory>
#include <string>

#include "match/MatchAds.h"
#include "platform/core/FieldRegistry.h"

namespace bf {

class AdService;
class AppOpenAd;
class BannerView;
class InterstitialAd;
class RewardedAd;

class AdManager final : public MatchAds {
public:
    static inline StaticRef<AdManager> Instance;

    bool isShowingAd = false; // an app-open ad is on screen
    bool isPaused = false;    // a rewarded video is on screen, or the application is paused
    int maxTime = 1;          // minutes of the hour between two interstitials
    int firstTime = 0;        // minute of the hour of the last interstitial, or of the first frame
    int curTime = 0;          // minute of the hour, every frame
    int rewardMoney = 800;    // the menu's money offer

    AdManager();
    ~AdManager() override;

    void Awake() override;
    // The minute of the first frame, and the run's one app-open ad load.
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override { isPaused = paused; }
    void OnApplicationQuit() override;

    // --- App-open ------------------------------------------------------------------------
    void RequestAppOpenAd();
    void ShowAppOpenAd() override;
    // --- Banner --------------------------------------------------------------------------
    void RequestBannerAd() override;
    // Leaves a hidden smart banner that is never loaded, so none shows in a match.
    void DestroyBanner() override;
    void ShowBannerAdObject();
    void HideBannerAdObject();
    // --- Interstitial --------------------------------------------------------------------
    void RequestInterstitialAd();
    // Only when loaded and at least `maxTime` minutes of the hour (no wrap) after the last.
    void ShowInterstitialAd();
    // --- Rewarded ------------------------------------------------------------------------
    void RequestRewardAdNormal();
    void ShowRewardAdNormal();
    // Sets the time scale to 0 while `isPaused`, then back to 1; for scene bindings.
    void StartPause();

    // Local time of day in seconds.
    static int ReturnNowTimeBySecond();

    // MatchAds / MenuAds
    void RequestInterstitial() override { RequestInterstitialAd(); }
    void RequestRewardedVideo() override { RequestRewardAdNormal(); }
    void ShowInterstitial() override { ShowInterstitialAd(); }
    bool ShowRewardedVideo() override;

    static void Expose(FieldRegistry::Builder<AdManager>& f);

private:
    AdService* service() const;
    Coroutine RewardSequence();
    Coroutine PauseGameForRewarded();
    // The grant of "VideoAdRewarded", after the wait.
    void Grant();
    void GrantTrial();
    void DropBanner();

    std::unique_ptr<BannerView> banner_;
    std::unique_ptr<InterstitialAd> interstitial_;
    std::unique_ptr<RewardedAd> rewarded_;
    std::unique_ptr<AppOpenAd> appOpen_;
    bool duplicate_ = false;
};

} // namespace bf
