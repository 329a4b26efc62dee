#pragma once
// What a match asks of the advertising controller. `AdManager` derives from it and sets
// `Instance`; until it exists every call is skipped, as a match without ads would.
#include "platform/core/Component.h"
#include "platform/core/Static.h"

namespace bf {

class MatchAds : public Component {
public:
    static inline StaticRef<MatchAds> Instance;

    virtual void DestroyBanner() = 0;
    virtual void RequestInterstitial() = 0;
    virtual void RequestRewardedVideo() = 0;
    virtual void ShowInterstitial() = 0;
    // Shows a rewarded video; false when none can be shown now. A shown one that ends
    // without a reward is for AdManager to report to the panel on screen
    // (EndGamePanel::Instance->OnRewardedAdFailed()), as a reward goes to WatchAdsX3Money.
    virtual bool ShowRewardedVideo() = 0;
};

} // namespace bf
