/*
 * Answers ad requests from local creatives. Load settles the outcome at once and queues it; Update
 * counts the delay down, and Complete posts the result to the service and files the creative's
 * index under the ad's id. Show takes a full-screen ad out of that store into the single screen_
 * slot and borrows the cursor until CloseScreen or Drop gives it back. Outcomes travel as events
 * posted to AdService, not as return values. An ad may be waiting, loaded or on screen, so Drop
 * has to clear every one of these stages.
 */
#include "platform/ads/HouseAdProvider.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/ads/AdService.h"
#include "platform/ads/BannerView.h"
#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"

namespace bf {

namespace {
// Served when the game registered no creative of its own.
const AdCreative kFallback{
    .headline = "THANKS FOR PLAYING",
    .body = "Ads like this one keep the game free.",
    .callToAction = "CONTINUE",
};
} // namespace

// The settings are copied, so the test controls change this provider and leave the service's
// configuration alone.
HouseAdProvider::HouseAdProvider(Engine& engine, AdService& service)
    : engine_(engine),
      service_(service),
      settings_(service.config().house),
      // Its own stream, so that ads never shift the draws of the game's random source.
      rng_(engine.options().seed ^ 0x4164u),
      overlay_(engine) {}

HouseAdProvider::~HouseAdProvider() = default;

// The message waits per format until a load uses it up; a second call before that replaces the
// first.
void HouseAdProvider::FailNextLoad(AdFormat format, std::string message) {
    failNext_[Index(format)] = std::move(message);
}

// Indices are stored at load time and resolved only here, so a list that is empty or has become
// shorter since then yields the fallback.
const AdCreative& HouseAdProvider::Creative(size_t index) const {
    const auto& all = service_.houseCreatives();
    return index < all.size() ? all[index] : kFallback;
}

// In turn among the creatives that share a keyword with the request; among all when none does.
size_t HouseAdProvider::PickCreative(const AdRequest& request) {
    // A request without keywords matches nothing, which turns the pick into a plain rotation over
    // the whole list.
    const auto& all = service_.houseCreatives();
    if (all.empty())
        return 0;
    auto matches = [&](const AdCreative& c) {
        return std::ranges::any_of(request.keywords, [&](const std::string& k) {
            return std::ranges::find(c.keywords, k) != c.keywords.end();
        });
    };
    const bool any = std::ranges::any_of(all, matches);
    for (size_t step = 0; step < all.size(); ++step) {
        // With three creatives, nextCreative_ at 2 and only creative 0 matching, the loop tries 2,
        // then 0, returns 0 and leaves nextCreative_ at 1. The modulo also absorbs a nextCreative_
        // equal to the list's size.
        const size_t i = (nextCreative_ + step) % all.size();
        if (!any || matches(all[i])) {
            nextCreative_ = i + 1;
            return i;
        }
    }
    return 0;
}

void HouseAdProvider::Load(const Ad& ad, const AdRequest& request) {
    // This also takes a banner or poster of the same ad off the screen, without a Closed event.
    Drop(ad.id()); // a new load replaces what the ad held
    const AdFormat format = ad.format();
    std::optional<AdError> failure;
    // The unit is checked before the forced failure, so a request for a wrong unit does not use up
    // a FailNextLoad.
    if (ad.unitId() != service_.config().unit(format)) {
        failure = AdError{AdError::InvalidRequest, "'" + ad.unitId() + "' is not the house " +
                                                       std::string(AdFormatName(format)) + " unit ('" +
                                                       service_.config().unit(format) + "')"};
    } else if (auto& fail = failNext_[Index(format)]) {
        failure = AdError{AdError::Internal, *fail};
        fail.reset();
    } else {
        const float rate = settings_.fillRate[Index(format)];
        // Rates of 1 and above or 0 and below are settled without drawing a number. A rate of 0.25
        // fills the request when the draw from [0, 1) is below 0.25.
        const bool filled = rate >= 1 || (rate > 0 && std::uniform_real_distribution<float>(0, 1)(rng_) < rate);
        if (!filled)
            failure = AdError{AdError::NoFill, "no house ad to fill the request"};
    }
    // Delay, outcome and creative are fixed here, so later changes to the settings do not touch
    // this load. A failed load skips PickCreative and so does not advance the rotation.
    pending_.push_back({ad.id(), ad.loadSerial(), format, settings_.loadDelay, failure,
                        failure ? 0 : PickCreative(request)});
}

void HouseAdProvider::Complete(const PendingLoad& load) {
    if (load.failure) {
        spdlog::debug("ads: house {} failed to load: {}", AdFormatName(load.format), load.failure->message);
        service_.Post({.ad = load.ad, .kind = AdEvent::Kind::FailedToLoad, .loadSerial = load.serial,
                       .error = *load.failure});
        return;
    }
    // Posted ahead of ApplyBanner, so that a visible banner's impression follows its Loaded event.
    service_.Post({.ad = load.ad, .kind = AdEvent::Kind::Loaded, .loadSerial = load.serial});
    if (load.format != AdFormat::Banner) {
        loaded_[load.ad] = load.creative;
        return;
    }
    // Visibility is read now, not at the request, so a banner hidden while it was loading stays
    // off the screen. If the service no longer finds it, it counts as hidden.
    const auto* banner = dynamic_cast<const BannerView*>(service_.Find(load.ad));
    banners_[load.ad] = Banner{load.creative, banner && !banner->hidden(), false};
    ApplyBanner(load.ad);
}

void HouseAdProvider::ReportImpression(AdId id) {
    service_.Post({.ad = id, .kind = AdEvent::Kind::Impression});
    service_.Post({.ad = id, .kind = AdEvent::Kind::Paid, .value = settings_.paid});
}

// Brings the screen in line with the stored flag, and may be called repeatedly. The impression is
// reported once per load, at the first showing: a banner loaded while hidden reports it only when
// it is made visible.
void HouseAdProvider::ApplyBanner(AdId id) {
    auto it = banners_.find(id);
    const auto* view = dynamic_cast<const BannerView*>(service_.Find(id));
    if (it == banners_.end() || !view)
        return;
    Banner& b = it->second;
    if (!b.visible)
        return overlay_.HideBanner(id);
    overlay_.ShowBanner(id, Creative(b.creative), view->size(), view->position());
    if (!b.seen) {
        b.seen = true;
        ReportImpression(id);
    }
}

void HouseAdProvider::SetBannerVisible(const BannerView& banner, bool visible) {
    // A banner that has not loaded has no entry yet; Complete will ask the view itself whether it
    // is hidden.
    if (auto it = banners_.find(banner.id()); it != banners_.end()) {
        it->second.visible = visible;
        ApplyBanner(banner.id());
    }
}

void HouseAdProvider::Show(const Ad& ad) {
    auto it = loaded_.find(ad.id());
    if (it == loaded_.end()) {
        service_.Post({.ad = ad.id(), .kind = AdEvent::Kind::FailedToShow,
                       .error = {AdError::NotReady, "the house holds no ad for it"}});
        return;
    }
    const size_t creative = it->second;
    // Each load is good for one showing, so a second Show without a new load is answered with
    // NotReady.
    loaded_.erase(it);
    const float seconds = settings_.seconds[Index(ad.format())];
    screen_ = {ad.id(), ad.format(), seconds, seconds, false};
    overlay_.ShowFullScreen(ad.format(), Creative(creative), [this] {
        // The close button is offered only when closing is allowed.
        if (screen_.finished || screen_.format == AdFormat::Rewarded)
            CloseScreen();
    });
    overlay_.SetCountdown(screen_.format, screen_.remaining, screen_.total, false);

    // The player deals with the ad now: a locked pointer could not reach its close
    // button, and a focused widget underneath must not take keys.
    Cursor::State& cursor = Cursor::Of(engine_);
    // The state must be saved before the next line overwrites it, as CloseScreen and Drop restore
    // from this copy.
    savedCursor_ = cursor;
    cursor = {CursorLockMode::None, true};
    if (auto* events = engine_.Get<EventSystem>())
        events->SetSelectedGameObject(nullptr);

    spdlog::debug("ads: house {} on screen for {} s", AdFormatName(ad.format()), seconds);
    service_.Post({.ad = ad.id(), .kind = AdEvent::Kind::Opening});
    ReportImpression(ad.id());
}

// Ends the countdown but leaves the poster up. The guard lets FinishNow and the countdown in
// Update both lead here while the reward is posted only once.
void HouseAdProvider::Finish() {
    if (!screen_.ad || screen_.finished)
        return;
    screen_.finished = true;
    screen_.remaining = 0;
    overlay_.SetCountdown(screen_.format, 0, screen_.total, true);
    if (screen_.format == AdFormat::Rewarded)
        service_.Post({.ad = screen_.ad, .kind = AdEvent::Kind::EarnedReward, .reward = settings_.reward});
}

void HouseAdProvider::FinishNow() { Finish(); }

void HouseAdProvider::CloseNow() { CloseScreen(); }

void HouseAdProvider::CloseScreen() {
    if (!screen_.ad)
        return;
    // The id is copied first because resetting screen_ sets it to 0. That reset also makes a
    // second close return early, so Closed is posted once.
    const AdId id = screen_.ad;
    screen_ = {};
    overlay_.HideFullScreen();
    Cursor::Of(engine_) = savedCursor_;
    service_.Post({.ad = id, .kind = AdEvent::Kind::Closed});
}

void HouseAdProvider::Drop(AdId id) {
    std::erase_if(pending_, [id](const PendingLoad& p) { return p.ad == id; });
    loaded_.erase(id);
    if (banners_.erase(id))
        overlay_.RemoveBanner(id);
    // Dropping the ad on screen restores the cursor as closing does, but posts no event.
    if (screen_.ad == id) {
        screen_ = {};
        overlay_.HideFullScreen();
        Cursor::Of(engine_) = savedCursor_;
    }
}

void HouseAdProvider::Update(float dt) {
    // Completing posts only; loads started by handlers arrive with the next delivery.
    for (PendingLoad& p : pending_)
        p.remaining -= dt;
    // Due loads are moved out first, in request order, so that Complete never runs while pending_
    // is being rearranged. With a delay of 0 a load still completes here, never inside Load
    // itself.
    std::vector<PendingLoad> done;
    std::erase_if(pending_, [&](const PendingLoad& p) {
        if (p.remaining > 0)
            return false;
        done.push_back(p);
        return true;
    });
    for (const PendingLoad& p : done)
        Complete(p);

    if (screen_.ad && !screen_.finished) {
        screen_.remaining -= dt;
        if (screen_.remaining <= 0)
            Finish();
        else
            overlay_.SetCountdown(screen_.format, screen_.remaining, screen_.total, false);
    }
}

// Everything held is discarded and no events are posted for it.
void HouseAdProvider::Shutdown() {
    pending_.clear();
    loaded_.clear();
    banners_.clear();
    screen_ = {};
    overlay_.Clear();
}

} // namespace bf
