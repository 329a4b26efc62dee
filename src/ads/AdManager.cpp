/*
 * Drives four ad formats through listeners on ad objects that this component owns. A request
 * builds a new ad, attaches listeners and then loads it; a later show call acts on what that left
 * behind. For the interstitial and the rewarded video, readiness is a stored flag: loading sets
 * it, showing clears it, and a request made while it is set does nothing. An earned reward starts
 * RewardSequence, which waits and then lets Grant choose the payout, while `isPaused` ties the ad
 * callbacks to the coroutine that stops game time.
 */
#include "ads/AdManager.h"

#include "match/EndGamePanel.h"
#include "menu/LoadoutPage.h"
#include "menu/MainMenu.h"
#include "menu/SkinPage.h"
#include "platform/ads/AdService.h"
#include "platform/ads/AppOpenAd.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "profile/Prefs.h"

namespace bf {

namespace {
AdRequest GameRequest() { return AdRequest{}.AddKeyword("Game"); }
int MinuteOfHour() { return Time::Now().minute; }
} // namespace

// Defined here, like the destructor, because the header only forward-declares the ad classes and
// the unique_ptr members need complete types to delete them.
AdManager::AdManager() = default;
AdManager::~AdManager() = default;

// --- Life -----------------------------------------------------------------------------------

void AdManager::Awake() {
    // Any controller already there, this run's or a test's stand-in, keeps its place.
    if (MenuAds::Instance && MenuAds::Instance.Get() != this) {
        // Start, Update and OnApplicationQuit test this flag, so a copy awaiting destruction
        // neither loads an ad nor resets the ready flags of the one in charge.
        duplicate_ = true;
        engine().Destroy(&gameObject());
        return;
    }
    Instance = this;
    MatchAds::Instance = this;
    MenuAds::Instance = this;
    // The stored flags can outlive the ad objects they describe. A leftover true would make the
    // request methods return early although no ad is held.
    Prefs::Set(key::RequestAds, false);
    Prefs::Set(key::RequestRewardAds, false);
    engine().DontDestroyOnLoad(&gameObject());
}

void AdManager::Start() {
    if (duplicate_)
        return;
    // Counting from here makes the first interstitial wait out `maxTime` as well.
    firstTime = MinuteOfHour();
    RequestAppOpenAd();
}

void AdManager::Update() {
    if (!duplicate_)
        curTime = MinuteOfHour();
}

void AdManager::OnApplicationQuit() {
    if (duplicate_)
        return;
    Prefs::Set(key::RequestAds, false);
    Prefs::Set(key::RequestRewardAds, false);
}

AdService* AdManager::service() const { return engine().Get<AdService>(); }

int AdManager::ReturnNowTimeBySecond() { return Time::Now().SecondsSinceMidnight(); }

// --- App-open -------------------------------------------------------------------------------

void AdManager::RequestAppOpenAd() {
    AdService* ads = service();
    if (!ads)
        return;
    // Silences the old ad before it is replaced; otherwise its late failure would run the handler
    // below and reset the new one.
    if (appOpen_)
        appOpen_->DetachHandlers();
    appOpen_ = std::make_unique<AppOpenAd>(*ads, ads->config().unit(AdFormat::AppOpen), ScreenOrientation::Landscape);
    appOpen_->onFailedToLoad.AddListener(this, [this](AdManager&, const AdError& error) {
        spdlog::info("Failed to load the ad. (reason: {})", error.message);
        // With the pointer empty, ShowAppOpenAd returns at its first test until another request is
        // made.
        appOpen_.reset();
    });
    // Loading comes after the listeners are attached, so a result reported at once is not missed.
    // The other requests keep the same order.
    appOpen_->Load();
}

void AdManager::ShowAppOpenAd() {
    if (!appOpen_ || !appOpen_->IsLoaded() || isShowingAd)
        return;
    appOpen_->onOpening.AddListener(this, [this](AdManager&) {
        spdlog::info("Displayed app open ad");
        isShowingAd = true;
    });
    // Dropping the ad in its own handler is allowed; the rest of this one must not touch it.
    appOpen_->onClosed.AddListener(this, [this](AdManager&) {
        spdlog::info("Closed app open ad");
        isShowingAd = false;
        appOpen_.reset();
    });
    appOpen_->onFailedToShow.AddListener(this, [this](AdManager&, const AdError& error) {
        spdlog::info("Failed to present the ad (reason: {})", error.message);
        appOpen_.reset();
    });
    appOpen_->onImpression.AddListener(this, [](AdManager&) { spdlog::info("Recorded ad impression"); });
    appOpen_->onPaid.AddListener(this, [](AdManager&, const AdValue& value) {
        spdlog::info("Received paid event. (currency: {}, value: {}", value.currencyCode, value.valueMicros);
    });
    appOpen_->Show();
}

// --- Banner ---------------------------------------------------------------------------------

void AdManager::DropBanner() {
    if (banner_) {
        banner_->DetachHandlers();
        banner_.reset();
    }
}

void AdManager::RequestBannerAd() {
    AdService* ads = service();
    if (!ads)
        return;
    DropBanner();
    banner_ = std::make_unique<BannerView>(*ads, ads->config().unit(AdFormat::Banner), AdSize::FullWidthAdaptive(),
                                           AdPosition::At(AdPosition::Anchor::Top));
    // `banner_` is the banner that fired, since DropBanner detaches a banner's handlers before
    // letting it go.
    banner_->onLoaded.AddListener(this, [this](AdManager&) { banner_->Show(); });
    banner_->Load(GameRequest());
}

void AdManager::DestroyBanner() {
    AdService* ads = service();
    if (!banner_ || !ads)
        return;
    DropBanner();
    // Gets no onLoaded listener and no Load call, which are what bring a requested banner on
    // screen. Nothing happens here if no banner existed before.
    banner_ = std::make_unique<BannerView>(*ads, ads->config().unit(AdFormat::Banner), AdSize::Smart(),
                                           AdPosition::At(AdPosition::Anchor::Top));
    banner_->Hide();
}

void AdManager::ShowBannerAdObject() {
    if (banner_)
        banner_->Show();
}

void AdManager::HideBannerAdObject() {
    if (banner_)
        banner_->Hide();
}

// --- Interstitial ---------------------------------------------------------------------------

void AdManager::RequestInterstitialAd() {
    AdService* ads = service();
    // A set flag means a loaded interstitial is still waiting to be shown, so it is kept. An ad
    // whose load has not finished leaves the flag false and is replaced.
    if (!ads || Prefs::Get(key::RequestAds))
        return;
    if (interstitial_)
        interstitial_->DetachHandlers();
    interstitial_ = std::make_unique<InterstitialAd>(*ads, ads->config().unit(AdFormat::Interstitial));
    interstitial_->onLoaded.AddListener(this, [](AdManager&) { Prefs::Set(key::RequestAds, true); });
    interstitial_->onFailedToLoad.AddListener(this, [](AdManager&, const AdError&) { Prefs::Set(key::RequestAds, false); });
    interstitial_->onClosed.AddListener(this, [this](AdManager&) { isPaused = false; });
    interstitial_->Load(GameRequest());
}

void AdManager::ShowInterstitialAd() {
    // Minutes of the hour without wrap: 59 then 0 counts as 59.
    if (!Prefs::Get(key::RequestAds) || !interstitial_ || std::abs(curTime - firstTime) < maxTime)
        return;
    // With `maxTime` 1 and `firstTime` 12, a call at minute 12 is turned away and one at minute 13
    // gets here. Clearing the flag afterwards lets the next request load a fresh ad, and the new
    // `firstTime` restarts the spacing.
    interstitial_->Show();
    Prefs::Set(key::RequestAds, false);
    firstTime = MinuteOfHour();
}

// --- Rewarded -------------------------------------------------------------------------------

void AdManager::RequestRewardAdNormal() {
    AdService* ads = service();
    if (!ads || Prefs::Get(key::RequestRewardAds))
        return;
    if (rewarded_)
        rewarded_->DetachHandlers();
    rewarded_ = std::make_unique<RewardedAd>(*ads, ads->config().unit(AdFormat::Rewarded));
    rewarded_->onLoaded.AddListener(this, [this](AdManager&) {
        Prefs::Set(key::RequestRewardAds, true);
        isPaused = false;
    });
    rewarded_->onFailedToLoad.AddListener(this, [this](AdManager&, const AdError&) {
        isPaused = false;
        Prefs::Set(key::RequestRewardAds, false);
    });
    rewarded_->onOpening.AddListener(this, [this](AdManager&) { isPaused = true; });
    rewarded_->onEarnedReward.AddListener(this, [this](AdManager&, const AdReward&) {
        isPaused = false;
        // Tells onClosed that this video was watched to its reward. It is stored before the
        // coroutine starts, as the payout comes a second later and the close may come sooner.
        Prefs::Set(key::SuccessLoadAds, true);
        StartCoroutine(RewardSequence());
    });
    rewarded_->onClosed.AddListener(this, [this](AdManager&) {
        isPaused = false;
        // The reward is already on its way, so the mark is used up here and the early-close path
        // below is skipped.
        if (Prefs::Get(key::SuccessLoadAds)) {
            Prefs::Set(key::SuccessLoadAds, false);
            return;
        }
        // Closed early: the result panel's button may be pressed again.
        if (Prefs::Get(key::VideoAdRewarded) == 1)
            if (EndGamePanel* panel = EndGamePanel::Instance)
                panel->OnRewardedAdFailed();
    });
    rewarded_->Load(GameRequest());
}

void AdManager::ShowRewardAdNormal() { ShowRewardedVideo(); }

// True means only that the video was asked to show; whether a reward follows is known from the
// listeners. False means nothing was ready, and no state has changed.
bool AdManager::ShowRewardedVideo() {
    if (!Prefs::Get(key::RequestRewardAds) || !rewarded_)
        return false;
    rewarded_->Show();
    Prefs::Set(key::RequestRewardAds, false);
    return true;
}

// The selector is read by Grant after the wait, so the value stored at that moment decides the
// payout, not the one at the time of the reward.
Coroutine AdManager::RewardSequence() {
    // Game time: a reward earned while the game is paused is granted once it runs again.
    co_await WaitForSeconds{1.0f};
    Grant();
}

void AdManager::Grant() {
    switch (Prefs::Get(key::VideoAdRewarded)) {
    case 0:
        // The menu offer: 1000 becomes 1800 with the default `rewardMoney`. The store is written
        // before the menu refreshes, so the new sum is there to be read.
        Prefs::Set(key::Money, Prefs::Get(key::Money) + rewardMoney);
        if (MainMenu* menu = MainMenu::Instance)
            menu->UpdateMainMenuUI();
        RequestRewardAdNormal();
        break;
    case 1:
        // An open result panel handles the payout itself. Without one, twice the match result goes
        // straight to the store: Money 1000 and MoneyResult 150 give 1300.
        if (EndGamePanel* panel = EndGamePanel::Instance)
            panel->WatchAdsX3Money();
        else
            Prefs::Set(key::Money, Prefs::Get(key::Money) + 2 * Prefs::Get(key::MoneyResult));
        break;
    case 2:
        GrantTrial();
        RequestRewardAdNormal();
        break;
    default:
        break;
    }
}

void AdManager::GrantTrial() {
    const int id = Prefs::Get(key::IDItemReward);
    // Stamps the start of the trial as seconds since midnight, so the value falls back to 0 each
    // day.
    Prefs::Set(key::TimeIDTry[id], ReturnNowTimeBySecond());
    if (Prefs::Get(key::IsWeaponReward)) {
        // Any other slot name changes neither weapon, but an open loadout page is still given the
        // id.
        const std::string slot = Prefs::Get(key::TypeWeaponReward);
        if (slot == "MainWeapon")
            Prefs::Set(key::MainWeapon, id);
        else if (slot == "SubWeapon")
            Prefs::Set(key::SubWeapon, id);
        if (LoadoutPage* page = LoadoutPage::Instance)
            page->SetIDWeapon(id);
    }
    // Tested on its own rather than as an else, so one grant can cover a weapon and a skin with
    // the same id.
    if (Prefs::Get(key::IsSkinReward)) {
        Prefs::Set(key::SkinPlayer, id);
        if (SkinPage* page = SkinPage::Instance)
            page->SetIDSkin(id);
    }
}

// --- Pause ----------------------------------------------------------------------------------

void AdManager::StartPause() { StartCoroutine(PauseGameForRewarded()); }

// Waits by frames because game time stands still at scale 0, where a WaitForSeconds would not end.
// RewardSequence is held up by the same stop, so the earned-reward listener clears `isPaused` to
// let both go on. If `isPaused` is already false on entry, the scale goes to 0 and back to 1
// without a frame passing.
Coroutine AdManager::PauseGameForRewarded() {
    spdlog::info("Inside PauseGame()");
    Time::SetTimeScale(0);
    while (isPaused)
        co_await NextFrame{};
    Time::SetTimeScale(1);
    spdlog::info("Done with my pause");
}

void AdManager::Expose(FieldRegistry::Builder<AdManager>& f) {
    f.Field("isShowingAd", &AdManager::isShowingAd)
        .Field("isPaused", &AdManager::isPaused)
        .Field("firstTime", &AdManager::firstTime)
        .Field("curTime", &AdManager::curTime);
}

} // namespace bf
