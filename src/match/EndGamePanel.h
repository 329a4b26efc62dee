#pragma once
// A result panel: on its first frame it pays what the match earned into the profile
// (money, and online the rating, offline a won level) and shows it; its triple-money
// button pays the match money twice more after a rewarded ad, once per panel. Panels
// are built inactive and first activated when shown, so `Instance`, the panel created
// last, is the panel on screen.
//
// Widgets: `extraMoneyText` is a child of the triple-money button.
#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"
#include "platform/core/Static.h"

namespace bf {

class Button;
class Text;

class EndGamePanel : public Component {
public:
    enum class StatusEndGame : int32_t { Win = 0, Draw = 1, Lose = 2, BattleRoyale = 3, Survival = 4 };

    static inline StaticRef<EndGamePanel> Instance;

    StatusEndGame statusEndGame = StatusEndGame::Win; // set by the controller before the first frame
    Ref<Text> statusEndGameText;
    int money = 0;    // the match's money as paid
    Ref<Text> moneyText, extraMoneyText, eloText;
    int position = 0; // battle royale placing, set by the controller
    Ref<Text> timeText, zombieText, bossText;

    void Awake() override { Instance = this; } // registered as it is shown
    // Pays and shows the result.
    void Start() override;

    // The reward of a finished rewarded ad: three times the money, once per panel.
    void WatchAdsX3Money();
    // The rewarded ad did not show or ended without a reward: the button works again.
    void OnRewardedAdFailed();
    // The reward has not been taken and no ad for it is on its way.
    bool CanTakeTripleMoney() const;
    // The triple money was paid.
    bool rewardTaken() const { return rewarded_; }
    void SetTripleMoneyButtonInteractable(bool interactable);

    // "1ST", "2ND", "3RD", then the number and "TH".
    static std::string PlaceText(int position);

    static void Expose(FieldRegistry::Builder<EndGamePanel>& f);

private:
    Button* tripleMoneyButton() const;
    void ShowElo(int change);
    bool rewarded_ = false;
};

} // namespace bf
