/*
 * Keeps the page's selection, the stored worn skin and the preview in step. A click on a card goes
 * to SetIDSkin, which may move the selection away from the worn skin; UpdateSkinPageUI pulls it
 * back to the stored one and refreshes the cards.
 */
#include "menu/SkinPage.h"

#include "menu/MainMenu.h"
#include "menu/SkinInPage.h"
#include "menu/SkinPreview.h"
#include "menu/SoundManager.h"
#include "platform/ui/Button.h"
#include "profile/Prefs.h"

namespace bf {

// The result lies in 0..13 whatever the store holds: a stored 14 or -1 reads as 0.
int SkinPage::StoredSkin() {
    const int id = Prefs::Get(key::SkinPlayer);
    return id >= 0 && id < kSkinCount ? id : 0;
}

void SkinPage::Awake() {
    Instance = this;
    for (SkinInPage* card : listSkin)
        if (auto* button = card->GetComponent<Button>())
            button->onClick.AddListener(this, &SkinPage::SetIDSkin, card->idSkin);
}

void SkinPage::Start() { UpdateSkinPageUI(); }

void SkinPage::OnDisable() {
    // When the page is hidden, not when it goes with its scene.
    if (gameObject().activeSelf())
        return;
    UpdateSkinPageUI();
    if (SkinPreview* preview = SkinPreview::Instance)
        preview->SetSkinDefault();
}

void SkinPage::HighlightCard() {
    for (SkinInPage* card : listSkin)
        card->Highlight(card->idSkin == idSkin);
}

void SkinPage::UpdateSkinPageUI() {
    idSkin = StoredSkin();
    HighlightCard();
    for (SkinInPage* card : listSkin)
        card->CheckBuy();
}

void SkinPage::SetIDSkin(int id) {
    if (id < 0 || id >= kSkinCount)
        return;
    // A clock that ran out counts as none, as on the loadout page.
    if (Prefs::Get(key::SkinIsOwned[id]) || MainMenu::TrialRunning(id))
        Prefs::Set(key::SkinPlayer, id);
    // With skin 2 worn, a click on skin 5, neither owned nor on trial, selects and previews 5
    // while the store keeps 2.
    idSkin = id;
    HighlightCard();
    if (SkinPreview* preview = SkinPreview::Instance)
        preview->SetSkinPreview(id);
    SoundManager::Click();
}

void SkinPage::Expose(FieldRegistry::Builder<SkinPage>& f) { f.Field("idSkin", &SkinPage::idSkin); }

} // namespace bf
