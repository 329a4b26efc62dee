#pragma once
#include "platform/ads/Ad.h"

namespace bf {

// A banner of a fixed or full-width size at a position of the screen, drawn over every
// scene while it is loaded and not hidden. A new banner is not hidden: it appears as
// soon as it has loaded.
class BannerView final : public Ad {
public:
    BannerView(AdService& service, std::string unitId, AdSize size, AdPosition position);
    ~BannerView() override;

    void Show(); // draws it again once loaded
    void Hide(); // keeps it loaded, off the screen
    bool hidden() const { return hidden_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

private:
    void SetHidden(bool hidden);
    AdSize size_;
    AdPosition position_;
    bool hidden_ = false;
};

} // namespace bf
