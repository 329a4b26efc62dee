#pragma once
// A button that starts a rewarded video. `Normal` buttons (the menu's money offer, a
// result panel's triple money) are interactable exactly while a video is ready, their
// status image green or red; the scene binds their click. `Weapon` and `Skin` buttons
// (a card's try button) offer a two-minute trial of an item not owned: "OWNED", the
// must-buy look, "TRY", or the trial's countdown ("1:05"). The status is refreshed on
// every 0.2 s tick, whatever the frame time.
//
// Widgets of Weapon and Skin buttons: child 0 is the status image, child 0/0 its text.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {

class Button;
class Image;
class Text;

class CheckButtonAd : public Component {
public:
    enum class Type : int32_t { Normal = 0, Weapon = 1, Skin = 2 };
    enum class TypeWeapon : int32_t { MainWeapon = 0, SubWeapon = 1 };

    int id = 0; // weapon or skin id
    Type type = Type::Normal;
    TypeWeapon typeWeapon = TypeWeapon::MainWeapon;
    Ref<Button> button;
    Ref<Image> statusRewardAd; // set by the scene for Normal
    Ref<Text> statusRewardText;
    Color redColor{0.85f, 0.25f, 0.25f, 1}, greenColor{0.30f, 0.80f, 0.35f, 1};
    float time = 0;

    void Start() override;
    void Update() override;

    // Prepares the trial of `id` and shows the video.
    void ButtonTry(int id);

    // Local time of day in seconds.
    static int ReturnNowTimeBySecond();
    // "m:ss" of a remaining trial.
    static std::string CountdownText(int seconds);

    std::string statusText() const;

    static void Expose(FieldRegistry::Builder<CheckButtonAd>& f);

private:
    void Refresh();
    void RefreshTrial();
    // Not interactable, the status image in the menu's unavailable colour.
    void DisabledLook();
};

} // namespace bf
