/*
 * Turns stored preferences into the look of a rewarded-video button, and a press into a request to
 * the ad manager. Start finds the widgets and binds the try button's click, then Update polls on a
 * timer and Refresh picks the plain look or the trial look. No trial state is kept here:
 * ownership, video readiness and the trial's start are read from Prefs on each pass, so a change
 * made elsewhere shows at the next refresh.
 */
#include "ads/CheckButtonAd.h"

#include <cstdlib>

#include <fmt/format.h>

#include "ads/AdManager.h"
#include "match/EndGamePanel.h"
#include "menu/MainMenu.h"
#include "menu/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/Prefs.h"

namespace bf {

namespace {
constexpr float kTick = 0.2f;

// The menu's trial length and colours; outside the menu the default length and the
// button's own green and red.
float MaxTimeTry() { return MainMenu::Instance ? MainMenu::Instance->maxTimeTry : 120.0f; }
bool VideoReady() { return Prefs::Get(key::RequestRewardAds); }
} // namespace

int CheckButtonAd::ReturnNowTimeBySecond() { return Time::Now().SecondsSinceMidnight(); }

std::string CheckButtonAd::CountdownText(int seconds) { return fmt::format("{}:{:02}", seconds / 60, seconds % 60); }

void CheckButtonAd::Start() {
    button = GetComponent<Button>();
    if (type == Type::Normal) {
        Refresh();
        return;
    }
    if (transform().childCount() > 0) {
        Transform* status = transform().GetChild(0);
        statusRewardAd = status->gameObject().GetComponent<Image>();
        if (status->childCount() > 0)
            statusRewardText = status->GetChild(0)->gameObject().GetComponent<Text>();
    }
    RefreshTrial();
    const bool owned = type == Type::Weapon ? Prefs::Get(key::WeaponIsOwned[id]) : Prefs::Get(key::SkinIsOwned[id]);
    const bool mustBuy =
        type == Type::Weapon ? Prefs::Get(key::WeaponIsMustBuy[id]) : Prefs::Get(key::SkinIsMustBuy[id]);
    // Bound once, from the state at start. An item that becomes owned later keeps its listener,
    // but RefreshTrial makes the button non-interactable.
    if (button && !owned && !mustBuy)
        button->onClick.AddListener(this, &CheckButtonAd::ButtonTry, id);
}

void CheckButtonAd::Update() {
    time += Time::deltaTime();
    if (time <= kTick)
        return;
    // The overshoot is dropped, so a long frame brings one refresh and no catching up: at 0.15 s a
    // frame, every second frame refreshes.
    time = 0;
    Refresh();
}

void CheckButtonAd::Refresh() {
    if (type != Type::Normal) {
        RefreshTrial();
        return;
    }
    // A result panel's offer stays off once the panel paid its reward.
    EndGamePanel* panel = gameObject().GetComponentInParent<EndGamePanel>(true);
    const bool ready = VideoReady() && !(panel && panel->rewardTaken());
    if (button)
        button->SetInteractable(ready);
    if (statusRewardAd)
        statusRewardAd->color = ready ? greenColor : redColor;
}

void CheckButtonAd::DisabledLook() {
    if (button)
        button->SetInteractable(false);
    if (statusRewardAd)
        statusRewardAd->color = MainMenu::Instance ? MainMenu::Instance->unavailableColor : redColor;
}

void CheckButtonAd::RefreshTrial() {
    const bool owned = type == Type::Weapon ? Prefs::Get(key::WeaponIsOwned[id]) : Prefs::Get(key::SkinIsOwned[id]);
    const bool mustBuy =
        type == Type::Weapon ? Prefs::Get(key::WeaponIsMustBuy[id]) : Prefs::Get(key::SkinIsMustBuy[id]);
    std::string text = "TRY";
    if (owned) {
        if (button)
            button->SetInteractable(false);
        if (statusRewardAd)
            statusRewardAd->gameObject().SetActive(false);
        text = "OWNED";
    } else if (mustBuy) {
        DisabledLook();
    } else {
        // -1 means no trial is recorded; other values are the second of the day the trial counts
        // from.
        const int t = Prefs::Get(key::TimeIDTry[id]);
        const bool ready = VideoReady();
        if (ready && t == -1) {
            if (button)
                button->SetInteractable(true);
            if (statusRewardAd)
                statusRewardAd->color = MainMenu::Instance ? MainMenu::Instance->tryButtonColor : greenColor;
        } else if (!ready) {
            DisabledLook();
        }
        // Kept apart from the readiness test, so a running trial counts down whether or not a
        // video is ready.
        if (t != -1) {
            const int now = ReturnNowTimeBySecond();
            // Times of day without wrap: a trial started before midnight is expired after it.
            if (static_cast<float>(std::abs(now - t)) < MaxTimeTry()) {
                // With the 120 s default, a start at 36000 and now at 36055 leave 65 seconds,
                // shown as "1:05".
                text = CountdownText(t + static_cast<int>(MaxTimeTry()) - now);
                DisabledLook();
            } else {
                // This pass still shows "TRY" and leaves the button as it was; the next one reads
                // -1 and enables it if a video is ready.
                Prefs::Set(key::TimeIDTry[id], -1);
            }
        }
    }
    if (statusRewardText)
        statusRewardText->text = text;
}

std::string CheckButtonAd::statusText() const { return statusRewardText ? statusRewardText->text : std::string(); }

// Records what the video is for before asking for it. Sub weapon 3 stores item 3, weapon true,
// skin false and "SubWeapon"; a skin leaves the stored weapon type untouched. The trial's start
// time is not written here.
void CheckButtonAd::ButtonTry(int idItem) {
    Prefs::Set(key::VideoAdRewarded, 2);
    Prefs::Set(key::IDItemReward, idItem);
    Prefs::Set(key::IsWeaponReward, type == Type::Weapon);
    Prefs::Set(key::IsSkinReward, type == Type::Skin);
    if (type == Type::Weapon)
        Prefs::Set(key::TypeWeaponReward, typeWeapon == TypeWeapon::MainWeapon ? "MainWeapon" : "SubWeapon");
    if (AdManager* ads = AdManager::Instance)
        ads->ShowRewardAdNormal();
    SoundManager::Click();
}

void CheckButtonAd::Expose(FieldRegistry::Builder<CheckButtonAd>& f) {
    f.Field("id", &CheckButtonAd::id)
        .Field("type", &CheckButtonAd::type)
        .Field("statusText", [](const CheckButtonAd& c) { return c.statusText(); });
}

} // namespace bf
