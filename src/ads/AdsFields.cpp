/*
 * Gives each of the three ad components a registry builder under its string name, which the
 * component's own static Expose then fills.
 */
#include "ads/AdsFields.h"

#include "ads/AdManager.h"
#include "ads/CheckButtonAd.h"
#include "ads/PopupAds.h"

namespace bf {

namespace {
template <class T>
void Register(const char* name) {
    auto fields = FieldRegistry::Register<T>(name);
    T::Expose(fields);
}
} // namespace

void RegisterAdsFields() {
    Register<AdManager>("AdManager");
    Register<CheckButtonAd>("CheckButtonAd");
    Register<PopupAds>("PopupAds");
}

} // namespace bf
