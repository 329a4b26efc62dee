/*
 * Closing an in-match panel restarts game time through a coroutine, hides the panel object and
 * hands control back to the match.
 */
#include "match/UIPanel.h"

#include "match/GameManager.h"
#include "menu/SoundManager.h"
#include "platform/core/Time.h"

namespace bf {

Coroutine RestoreNormalTimeScale() {
    while (Time::timeScale() != 1.0f) {
        Time::SetTimeScale(1.0f);
        co_await NextFrame{};
    }
}

void UIPanel::ClosePanel() {
    if (isNormalTimeScale)
        StartCoroutine(RestoreNormalTimeScale());
    gameObject().SetActive(false);
    // Without a GameManager the panel still closes and clicks.
    if (GameManager* match = GameManager::Instance)
        match->ResumeAfterPanel();
    SoundManager::Click();
}

void UIPanel::Expose(FieldRegistry::Builder<UIPanel>& f) { f.Field("isNormalTimeScale", &UIPanel::isNormalTimeScale); }

} // namespace bf
