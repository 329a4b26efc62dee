#pragma once
// What the house-ads provider puts on the screen: one root object "AdOverlay", kept
// across scene loads, holding a screen canvas drawn above every scene's (sorting order
// kSortingOrder) with the banners and the full-screen poster. The poster covers the
// whole screen and takes every pointer, so nothing underneath can be pressed while it is
// up. Paths, for the driver and tests:
//
//     AdOverlay/Banner                       one per banner on screen (later ones "#i")
//     AdOverlay/FullScreen                   the poster of an interstitial, rewarded video or app-open ad
//     AdOverlay/FullScreen/CloseButton       closes it (an interstitial's and an app-open
//                                            ad's once their countdown ended; a video's at any time)
//     AdOverlay/FullScreen/Countdown         the seconds left ("5"; a video: "Reward in 12 s")
//
// Built on first use; an engine without a UI simply draws nothing.
#include <functional>
#include <unordered_map>

#include "platform/ads/Ad.h"
#include "platform/ads/AdCreative.h"
#include "platform/core/Ref.h"

namespace bf {

class Engine;
class GameObject;
class Image;
class Text;

class HouseAdOverlay {
public:
    static constexpr const char* kRootName = "AdOverlay";
    static constexpr int kSortingOrder = 30000;

    explicit HouseAdOverlay(Engine& engine);
    ~HouseAdOverlay();
    HouseAdOverlay(const HouseAdOverlay&) = delete;
    HouseAdOverlay& operator=(const HouseAdOverlay&) = delete;

    void ShowBanner(AdId id, const AdCreative& creative, AdSize size, AdPosition position);
    void HideBanner(AdId id);
    void RemoveBanner(AdId id);

    // The poster of a full-screen ad; `onClose` runs when its close button is pressed.
    void ShowFullScreen(AdFormat format, const AdCreative& creative, std::function<void()> onClose);
    // `remaining` of `total` seconds left; once `finished`, the close button is offered.
    void SetCountdown(AdFormat format, float remaining, float total, bool finished);
    void HideFullScreen();

    GameObject* root() const { return root_.Get(); }
    // Everything goes: at shutdown, and when the provider is replaced.
    void Clear();

private:
    // Pieces of the poster that change from one ad to the next.
    struct Poster {
        Ref<GameObject> object;
        Ref<Image> background, glow, halo, picture, accentButton, progress;
        Ref<Text> advertiser, headline, body, callToAction, countdown;
        Ref<GameObject> countdownPlate, closeButton, progressBar;
    };
    GameObject* Root();
    GameObject* BuildBanner(AdId id);
    void BuildPoster();
    void Fill(GameObject* banner, const AdCreative& creative, AdSize size, AdPosition position);
    uint32_t Gradient();

    Engine& engine_;
    Ref<GameObject> root_;
    std::unordered_map<AdId, Ref<GameObject>> banners_;
    Poster poster_;
    std::function<void()> onClose_;
    uint32_t gradient_ = 0; // a UIImage: white at the top shading to grey at the bottom
};

} // namespace bf
