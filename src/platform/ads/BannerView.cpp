/*
 * Builds a banner ad and passes each change of its visibility on to the service's current
 * provider.
 */
#include "platform/ads/BannerView.h"

#include "platform/ads/AdService.h"

namespace bf {

BannerView::BannerView(AdService& service, std::string unitId, AdSize size, AdPosition position)
    : Ad(service, AdFormat::Banner, std::move(unitId)), size_(size), position_(position) {}

BannerView::~BannerView() = default;

void BannerView::Show() { SetHidden(false); }
void BannerView::Hide() { SetHidden(true); }

void BannerView::SetHidden(bool hidden) {
    if (state() == State::Destroyed)
        return;
    // Recorded even when the service is gone, so hidden() still tells the last choice.
    hidden_ = hidden;
    if (service())
        service()->provider().SetBannerVisible(*this, !hidden);
}

} // namespace bf
