/*
 * Reads the stored position, fills the widgets from that entry and stores the following position,
 * all within Start, so the choice holds for the component's lifetime.
 */
#include "ads/PopupAds.h"

#include "menu/MainMenu.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/Prefs.h"

namespace bf {

namespace {
constexpr int kSkipped = 18; // never shown by the rotation
} // namespace

void PopupAds::Start() {
    // The shorter list sets the range, so an index is valid in both; with either empty, shown_
    // stays -1.
    const int count = static_cast<int>(std::min(listCover.size(), listNameGame.size()));
    if (count == 0)
        return;
    Prefs::Once(key::FirstIDGamePopupAds, [count] { Prefs::Set(key::IDGamePopupAds, count - 1); });
    int p = Prefs::Get(key::IDGamePopupAds);
    if (p < 0 || p >= count)
        p = 0; // another build's list, or a tampered store
    shown_ = p;
    if (coverImage)
        coverImage->color = listCover[static_cast<size_t>(p)];
    if (nameGameText)
        nameGameText->text = listNameGame[static_cast<size_t>(p)];
    if (buttonLinkToGooglePlay) {
        buttonLinkToGooglePlay->onClick.RemoveAllListeners();
        buttonLinkToGooglePlay->onClick.AddListener(this, [p](PopupAds&) {
            if (MainMenu* menu = MainMenu::Instance)
                menu->LinkToGooglePlay(p);
        });
    }
    int next = p + 1;
    // The skip must come before the wrap: with 19 entries, 17 steps to 18, then 19, which is past
    // the end and becomes 0.
    if (next == kSkipped)
        ++next;
    if (next > count - 1)
        next = 0;
    Prefs::Set(key::IDGamePopupAds, next);
}

void PopupAds::Expose(FieldRegistry::Builder<PopupAds>& f) { f.Field("shown", &PopupAds::shown_); }

} // namespace bf
