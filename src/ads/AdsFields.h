#pragma once

namespace bf {
// The ads' exported fields (AdManager, CheckButtonAd, PopupAds).
void RegisterAdsFields();
} // namespace bf
