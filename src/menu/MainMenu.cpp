#include "menu/MainMenu.h"

#include "platform/store/PlayerPrefs.h"
#include "profile/ControlLayout.h"
#include "profile/ProfileDefaults.h"
#include "profile/ProfileKey.h"
#include "profile/WeaponCatalogue.h"

namespace bf {

using D = ProfileDefaults;
using W = WeaponCatalogue;

void MainMenu::Awake() {
    Instance = this;
    SetupFirstRun();
    // The menu's pages, once built, are activated here: their components initialise on
    // the first-run defaults, before the catalogue is rewritten.
    SetupProgressCharacter();
    SetupStatusGun();
    SetupDatabaseWeapon();
    SetupPriceSkin();
}

void MainMenu::SetupFirstRun() {
    ControlLayout::WriteFactoryDefaults();
    PlayerPrefs::Once("FirstCustomControl", [] { ControlLayout::CopyDefaultToCurrent(); });
    PlayerPrefs::Once("FirstElo", [] {
        PlayerPrefs::SetString("TypeGame", D::kTypeGame);
        PlayerPrefs::SetInt("Elo", D::kElo);
    });
    PlayerPrefs::Once("FirstMoney", [] { PlayerPrefs::SetInt("Money", D::kMoney); });
    PlayerPrefs::Once("FirstGem", [] { PlayerPrefs::SetInt("Gem", D::kGem); });
    PlayerPrefs::Once("FirstHP", [] { PlayerPrefs::SetInt("HP", D::kHP); });
    PlayerPrefs::Once("FirstArmor", [] { PlayerPrefs::SetInt("Armor", D::kArmor); });
    for (int id : W::kStartOwned)
        PlayerPrefs::SetString(ProfileKey("WeaponIsOwned", id), "OK");
    for (int id : W::kMustBuy)
        PlayerPrefs::SetString(ProfileKey("WeaponIsMustBuy", id), "OK");
    PlayerPrefs::SetString(ProfileKey("SkinIsOwned", D::kStartOwnedSkin), "OK");
    PlayerPrefs::Once("FirstMainWeapon", [] { PlayerPrefs::SetInt("MainWeapon", D::kMainWeapon); });
    PlayerPrefs::Once("FirstSubWeapon", [] { PlayerPrefs::SetInt("SubWeapon", D::kSubWeapon); });
}

void MainMenu::SetupProgressCharacter() {
    for (int n = 1; n <= 10; ++n)
        PlayerPrefs::SetInt(ProfileKey("ProgressHP", n), D::kProgressHP[n - 1]);
    for (int n = 1; n <= 10; ++n)
        PlayerPrefs::SetInt(ProfileKey("ProgressArmor", n), D::kProgressArmor[n - 1]);
}

void MainMenu::SetupStatusGun() {
    for (int id = 0; id < W::kWeaponCount; ++id)
        for (size_t stat = 0; stat < W::kStatKeys.size(); ++stat)
            PlayerPrefs::SetFloat(ProfileKey(W::kStatKeys[stat], id), W::kStats[id][stat]);
}

void MainMenu::SetupDatabaseWeapon() {
    for (int id : W::kDatabaseOrder) {
        PlayerPrefs::SetInt(ProfileKey("WeaponPrice", id), W::kPrice[id]);
        SetupProgressWeapon(id, W::kTier[id]);
    }
}

void MainMenu::SetupProgressWeapon(int idWeapon, int type) {
    if (type < 0 || type >= W::kTierCount)
        return;
    for (int level = 1; level <= W::kMaxLevel; ++level)
        PlayerPrefs::SetInt(ProfileKey("ProgressWeapon", idWeapon, level),
                            W::kUpgradeCost[type][level - 1]);
}

void MainMenu::SetupPriceSkin() {
    for (int id = 0; id < D::kSkinCount; ++id)
        PlayerPrefs::SetInt(ProfileKey("SkinPrice", id), D::kSkinPrice);
}

} // namespace bf
