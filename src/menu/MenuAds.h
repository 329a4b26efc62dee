#pragma once
// What the menu asks of the advertising controller. `AdManager` derives from it (through
// MatchAds) and sets `Instance`; until it exists every call is skipped.
#include "platform/core/Component.h"
#include "platform/core/Static.h"

namespace bf {

class MenuAds : public Component {
public:
    static inline StaticRef<MenuAds> Instance;

    virtual void RequestBannerAd() = 0;
    virtual void ShowAppOpenAd() = 0;
    virtual void RequestInterstitial() = 0;
    virtual void RequestRewardedVideo() = 0;
    virtual void ShowInterstitial() = 0;
    // Shows a rewarded video; false when none is ready. "VideoAdRewarded" chosen before
    // the call says what the reward grants; a video closed early grants nothing.
    virtual bool ShowRewardedVideo() = 0;
};

} // namespace bf
