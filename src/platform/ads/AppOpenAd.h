#pragma once
#include "platform/ads/FullScreenAd.h"

namespace bf {

// A full-screen ad shown as the app comes to the front, laid out for one orientation.
class AppOpenAd final : public FullScreenAd {
public:
    AppOpenAd(AdService& service, std::string unitId, ScreenOrientation orientation = ScreenOrientation::Landscape)
        : FullScreenAd(service, AdFormat::AppOpen, std::move(unitId)), orientation_(orientation) {}
    ScreenOrientation orientation() const { return orientation_; }

private:
    ScreenOrientation orientation_;
};

} // namespace bf
