// The local player's weapon cards on the match HUD: cards 1 and 2 for the slots (with the
// frame round the one in hand), cards 3 and 4 in the pickup prompts for the ground gun in
// reach. Between refreshes the gun in hand keeps its card's ammunition current (Gun).
#include "character/Player.h"
#include "match/GameManager.h"
#include "menu/AdjustPositionItem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/StatFormula.h"
#include "profile/WeaponCatalogue.h"
#include "weapons/Gun.h"
#include "weapons/GunItem.h"

namespace bf {

namespace {

// One card: the icon placed and sized for the weapon, the icon and the ammunition shown,
// the category's colour and label.
void FillCard(GameManager& match, int idAdjustPosition, int idGun, const AmmoLoad& load, Image* backgroundGun,
              Text* nameGunText, Image* iconGunImage, Text* ammoText) {
    if (idAdjustPosition >= 0 && idAdjustPosition < static_cast<int>(match.adjustPositionItems.size()))
        if (AdjustPositionItem* placer = match.adjustPositionItems[static_cast<size_t>(idAdjustPosition)].Get())
            placer->AdjustPosition(idGun);
    if (ammoText) {
        if (Transform* parent = ammoText->transform().parent())
            parent->gameObject().SetActive(true);
        ammoText->text = load.Text();
    }
    if (iconGunImage) {
        iconGunImage->gameObject().SetActive(true);
        if (idGun >= 0 && idGun < static_cast<int>(match.listIconGun.size()))
            iconGunImage->sprite = match.listIconGun[static_cast<size_t>(idGun)];
    }
    const std::optional<WeaponCategory> category = WeaponCatalogue::Category(idGun);
    if (!category)
        return;
    if (backgroundGun && category->colourSlot < static_cast<int>(match.listColorBackground.size()))
        backgroundGun->color = match.listColorBackground[static_cast<size_t>(category->colourSlot)];
    if (nameGunText)
        nameGunText->text = std::string(category->label);
}

} // namespace

// Until a gun has run its first set-up its counts are not known: a card's first fill
// shows the weapon's full load at its stored level instead.
void Player::HandleUIGunMain() {
    GameManager* match = GameManager::Instance;
    if (!isMainPlayer || !match)
        return;
    HandleUIGun1(0, gun1.Get(), match->backgroundGun1.Get(), match->nameGunText1.Get(), match->iconGunImage1.Get(),
                 match->ammoText1.Get());
    HandleUIGun1(1, gun2.Get(), match->backgroundGun2.Get(), match->nameGunText2.Get(), match->iconGunImage2.Get(),
                 match->ammoText2.Get());
    bool* firstFill[] = {&firstTimeHandleUIGunMain1, &firstTimeHandleUIGunMain2};
    Gun* slots[] = {gun1.Get(), gun2.Get()};
    Text* texts[] = {match->ammoText1.Get(), match->ammoText2.Get()};
    for (int i = 0; i < 2; ++i)
        if (*firstFill[i] && slots[i]) {
            *firstFill[i] = false;
            if (texts[i])
                texts[i]->text = StatFormula::WeaponCard(slots[i]->idGun).Text();
        }
}

void Player::HandleUIGun1(int idAdjustPosition, Gun* gun, Image* backgroundGun, Text* nameGunText,
                          Image* iconGunImage, Text* ammoText) {
    GameManager* match = GameManager::Instance;
    if (!match || !gun)
        return;
    const int slot = SlotInHand();
    if (match->backgroundChoose1)
        match->backgroundChoose1->SetActive(slot == 0);
    if (match->backgroundChoose2)
        match->backgroundChoose2->SetActive(slot == 1);
    FillCard(*match, idAdjustPosition, gun->idGun, {gun->currentAmmo, gun->maxAmmo}, backgroundGun, nameGunText,
             iconGunImage, ammoText);
}

void Player::HandleUIGun2(int idAdjustPosition, GunItem* gun, Image* backgroundGun, Text* nameGunText,
                          Image* iconGunImage, Text* ammoText) {
    GameManager* match = GameManager::Instance;
    if (!match || !gun)
        return;
    FillCard(*match, idAdjustPosition, gun->idGun, {gun->currentAmmo, gun->maxAmmo}, backgroundGun, nameGunText,
             iconGunImage, ammoText);
}

void Player::HandleUIGunPickUp() {
    GameManager* match = GameManager::Instance;
    if (!isMainPlayer || !match)
        return;
    HandleUIGun2(2, gunCanPickup.Get(), match->backgroundGun3.Get(), match->nameGunText3.Get(),
                 match->iconGunImage3.Get(), match->ammoText3.Get());
    HandleUIGun2(3, gunCanPickup.Get(), match->backgroundGun4.Get(), match->nameGunText4.Get(),
                 match->iconGunImage4.Get(), match->ammoText4.Get());
}

} // namespace bf
