/*
 * Settles a finished match once, in Start: it works out the money, stores it in the profile, then
 * changes rating or level by the result and fills the texts. The controller must have set
 * statusEndGame and position before that first frame. Later the ad methods share rewarded_ and the
 * button's interactable flag, which together keep the extra payment to one per panel.
 */
#include "match/EndGamePanel.h"

#include <fmt/format.h>

#include "match/GameManager.h"
#include "profile/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace bf {

namespace {
void Show(const Ref<Text>& text, std::string value) {
    if (text)
        text->text = std::move(value);
}
} // namespace

void EndGamePanel::Start() {
    using G = GameManager;
    G* match = G::Instance;
    money = match ? match->money : 0;
    // First place adds 150, tenth place 60.
    if (statusEndGame == StatusEndGame::BattleRoyale)
        money += 160 - 10 * position;
    Show(moneyText, "MONEY: +" + std::to_string(money) + "$");
    Show(extraMoneyText, "+" + std::to_string(3 * money) + "$");
    // Kept apart from the balance because WatchAdsX3Money later pays from this stored amount.
    Prefs::Set(key::MoneyResult, money);
    Prefs::Set(key::Money, Prefs::Get(key::Money) + Prefs::Get(key::MoneyResult));

    const bool online = match && match->statusNetwork == G::StatusNetwork::Online;
    switch (statusEndGame) {
    case StatusEndGame::Win:
        if (online)
            ShowElo(15);
        else if (match && match->typeOffline != G::TypeOffline::Survival)
            Prefs::Set(key::Level, Prefs::Get(key::Level) + 1);
        Show(statusEndGameText, "WIN!");
        break;
    case StatusEndGame::Draw:
        if (online)
            ShowElo(7);
        Show(statusEndGameText, "DRAW!");
        break;
    case StatusEndGame::Lose:
        if (online)
            ShowElo(-8);
        Show(statusEndGameText, "LOSE!");
        break;
    case StatusEndGame::BattleRoyale:
        if (!online)
            break;
        // First place gains 25, seventh 1, and from eighth on the rating falls: eighth gives -3.
        ShowElo(29 - 4 * position);
        Show(statusEndGameText, PlaceText(position));
        break;
    case StatusEndGame::Survival:
        if (online || !match)
            break;
        Show(timeText, GameManager::ClockText(match->timePlayingGameOffline));
        Show(zombieText, fmt::format("{:03}", match->zombieKilled));
        Show(bossText, fmt::format("{:03}", match->bossKilled));
        break;
    }
}

void EndGamePanel::ShowElo(int change) {
    const int elo = Prefs::Get(key::Elo) + change;
    Prefs::Set(key::Elo, elo);
    // A negative number brings its own minus sign, so only the other case adds a plus: 1000 with
    // -8 shows "ELO: 992 [-8]".
    Show(eloText, "ELO: " + std::to_string(elo) + (change >= 0 ? " [+" : " [") + std::to_string(change) + "]");
}

std::string EndGamePanel::PlaceText(int position) {
    switch (position) {
    case 1:
        return "1ST";
    case 2:
        return "2ND";
    case 3:
        return "3RD";
    default:
        return std::to_string(position) + "TH";
    }
}

void EndGamePanel::WatchAdsX3Money() {
    if (rewarded_)
        return;
    // Set before the payment, so a second call returns above. With 100 earned, Start paid 100 and
    // this adds 200, which makes the 300 shown.
    rewarded_ = true;
    SetTripleMoneyButtonInteractable(false);
    Show(moneyText, "MONEY: +" + std::to_string(3 * money) + "$");
    // The match money was paid once when the panel showed.
    Prefs::Set(key::Money, Prefs::Get(key::Money) + 2 * Prefs::Get(key::MoneyResult));
}

void EndGamePanel::OnRewardedAdFailed() {
    // A failure reported after the reward was paid must not open the button again.
    if (!rewarded_)
        SetTripleMoneyButtonInteractable(true);
}

bool EndGamePanel::CanTakeTripleMoney() const {
    Button* button = tripleMoneyButton();
    // Without a button, rewarded_ alone decides.
    return !rewarded_ && (!button || button->interactable());
}

void EndGamePanel::SetTripleMoneyButtonInteractable(bool interactable) {
    if (Button* button = tripleMoneyButton())
        button->SetInteractable(interactable);
}

Button* EndGamePanel::tripleMoneyButton() const {
    return extraMoneyText ? extraMoneyText->gameObject().GetComponentInParent<Button>(true) : nullptr;
}

void EndGamePanel::Expose(FieldRegistry::Builder<EndGamePanel>& f) {
    f.Field("statusEndGame", &EndGamePanel::statusEndGame)
        .Field("money", &EndGamePanel::money)
        .Field("position", &EndGamePanel::position);
}

} // namespace bf
