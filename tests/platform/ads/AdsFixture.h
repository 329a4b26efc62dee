#pragma once
// A headless engine with input, UI, event system and the advertising service, and a
// journal of every callback each ad receives, with the frame it came in and whether it
// came from inside a call of the test (it must not: callbacks wait for the main loop).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ads/AdService.h"
#include "platform/ads/AppOpenAd.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/HouseAdProvider.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/ui/ObjectPath.h"
#include "platform/ui/UITestFixture.h"

namespace bf::test {

class AdsTest : public UITest {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    AdService& ads = engine.AddSubsystem<AdService>(engine, Settings());
    HouseAdProvider& house = *ads.house();
    std::vector<std::string> journal; // "name event", in arrival order
    std::vector<int64_t> frames;      // the frame of each entry
    bool inCall = false;              // set around the test's own calls into the service
    int outOfLoop = 0;                // callbacks that ran inside such a call

    // Quick loads and short ads, every format filled.
    static AdConfig Settings() {
        AdConfig c;
        c.house.loadDelay = 0.5f;
        c.house.seconds = {0, 2, 4, 1};
        return c;
    }

    template <class T, class... Args>
    std::unique_ptr<T> Make(const std::string& name, AdFormat format, Args&&... args) {
        auto ad = std::make_unique<T>(ads, ads.config().unit(format), std::forward<Args>(args)...);
        Watch(*ad, name);
        return ad;
    }
    std::unique_ptr<BannerView> MakeBanner(const std::string& name, AdSize size = AdSize::FullWidthAdaptive(),
                                           AdPosition position = AdPosition::At(AdPosition::Anchor::Top)) {
        return Make<BannerView>(name, AdFormat::Banner, size, position);
    }

    void Watch(Ad& ad, const std::string& name) {
        auto note = [this, name](std::string what) {
            if (inCall)
                ++outOfLoop;
            journal.push_back(name + " " + what);
            frames.push_back(engine.time().frameCount);
        };
        ad.onLoaded.AddListener([note] { note("loaded"); });
        ad.onFailedToLoad.AddListener([note](const AdError& e) { note("failed " + std::to_string(e.code)); });
        ad.onOpening.AddListener([note] { note("opening"); });
        ad.onClosed.AddListener([note] { note("closed"); });
        ad.onFailedToShow.AddListener([note](const AdError& e) { note("not shown " + std::to_string(e.code)); });
        ad.onImpression.AddListener([note] { note("impression"); });
        ad.onPaid.AddListener([note](const AdValue& v) { note("paid " + v.currencyCode); });
        if (auto* video = dynamic_cast<RewardedAd*>(&ad))
            video->onEarnedReward.AddListener(
                [note](const AdReward& r) { note("earned " + r.type + " " + std::to_string(int(r.amount))); });
    }

    // Runs a call of the test into the service, marking callbacks that would run inside it.
    template <class Fn>
    void Call(Fn&& fn) {
        inCall = true;
        fn();
        inCall = false;
    }
    void Load(Ad& ad) {
        Call([&] { ad.Load(AdRequest{}.AddKeyword("Game")); });
    }
    void Show(FullScreenAd& ad) {
        Call([&] { ad.Show(); });
    }
    void Step(float seconds) { engine.StepSeconds(seconds, kFrame); }
    // Loads and waits out the delay.
    void Ready(Ad& ad) {
        Load(ad);
        Step(0.6f);
    }
    // The journal since the last call, and cleared.
    std::vector<std::string> Take() {
        auto out = std::move(journal);
        journal.clear();
        frames.clear();
        return out;
    }

    GameObject* Overlay(const std::string& path = "") {
        auto found = ObjectPath::Find(engine, std::string(HouseAdOverlay::kRootName) + (path.empty() ? "" : "/" + path));
        return found.object;
    }
    bool Up(const std::string& path) {
        GameObject* go = Overlay(path);
        return go && go->activeInHierarchy();
    }
    Vector2 CentreOf(GameObject* go) { return go->GetComponent<RectTransform>()->worldRect().center(); }
    // A finger on the centre of an overlay element.
    void Press(const std::string& path) {
        GameObject* go = Overlay(path);
        ASSERT_TRUE(go) << path;
        Tap(CentreOf(go));
    }
};

} // namespace bf::test
