#include "menu/MainMenu.h"

#include <algorithm>

#include "menu/SoundManager.h"
#include "menu/StoreLinks.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkClient.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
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
    // Their components initialise on the first-run defaults, before the catalogue is
    // rewritten; Start then shows only the home page.
    for (const Ref<GameObject>& page : {homePage, loadoutPage, skinPage})
        if (page)
            page->SetActive(true);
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

void MainMenu::Start() {
    Application::SetTargetFrameRate(120);
    ButtonHomePage();
    // Back from an online match: its connection has no use in the menu.
    if (auto* network = engine().Get<NetworkClient>(); network && network->isConnected())
        network->Disconnect();
    if (PlayerPrefs::GetInt("CountRateGame") > 5 && PlayerPrefs::GetString("RateGame").empty()) {
        if (rateGamePanel)
            rateGamePanel->SetActive(true);
        PlayerPrefs::SetInt("CountRateGame", 0);
    }
    UpdateHeader();
    if (PlayerPrefs::GetString("FirstPlayername") != "OK" && namePlayerPanel)
        namePlayerPanel->SetActive(true);
    UpdateModeMarkers();
    StartCoroutine(TranstationStartScene(1.0f));
}

// --- Pages ------------------------------------------------------------------------------

void MainMenu::ShowPage(Page page) {
    struct Entry { // in the order of Page
        const Ref<GameObject>& android;
        const Ref<GameObject>& ios;
        const Ref<GameObject>& content;
    };
    const Entry entries[] = {
        {homePageButtonAndroid, homePageButtonIOS, homePage},
        {loadoutPageButtonAndroid, loadoutPageButtonIOS, loadoutPage},
        {skinPageButtonAndroid, skinPageButtonIOS, skinPage},
        {moreGamePageButtonAndroid, moreGamePageButtonIOS, moreGamePage},
        {settingPageButtonAndroid, settingPageButtonIOS, settingPage},
    };
    // Unmark and hide everything first, so that a row sharing objects with the other
    // ends with the chosen tab marked.
    for (const Entry& e : entries) {
        for (const Ref<GameObject>& tab : {e.android, e.ios})
            SetChildActive(tab, 0, false);
        if (e.content)
            e.content->SetActive(false);
    }
    if (moreGamePageIOS)
        moreGamePageIOS->SetActive(false);
    const Entry& shown = entries[static_cast<int>(page)];
    for (const Ref<GameObject>& tab : {shown.android, shown.ios})
        SetChildActive(tab, 0, true);
    if (shown.content)
        shown.content->SetActive(true);
    SoundManager::Click();
}

void MainMenu::ButtonHomePage() { ShowPage(Page::Home); }
void MainMenu::ButtonLoadoutPage() { ShowPage(Page::Loadout); }
void MainMenu::ButtonSkinPage() { ShowPage(Page::Skin); }
void MainMenu::ButtonMoreGamePage() { ShowPage(Page::MoreGame); }
void MainMenu::ButtonSettingPage() { ShowPage(Page::Setting); }

// --- Mode and play ----------------------------------------------------------------------

void MainMenu::ButtonModeGame(int type) {
    switch (type) {
    case 0:
    case 1:
        PlayerPrefs::SetString("OfflineMode", "");
        PlayerPrefs::SetString("TypeGame", type == 0 ? "BattleRoyale" : "Deathmatch");
        PlayerPrefs::SetInt("SizeRoom", 10);
        MarkMode(type == 0 ? battleRoyaleButton : deathmatchButton);
        break;
    case 2:
        PlayerPrefs::SetString("OfflineMode", "Level");
        MarkMode(levelButton);
        break;
    case 3:
        PlayerPrefs::SetString("OfflineMode", "Survival");
        MarkMode(survivalButton);
        break;
    default:
        break;
    }
    SoundManager::Click();
}

void MainMenu::OnClickPlay() {
    SoundManager::Click();
    const std::string offline = PlayerPrefs::GetString("OfflineMode");
    if (offline == "Level" || offline == "Survival")
        StartCoroutine(TranstationEndScene(1.0f, "OfflineGameplay"));
    if (!offline.empty())
        return;
    const std::string type = PlayerPrefs::GetString("TypeGame");
    if (type == "BattleRoyale" || type == "Deathmatch")
        StartCoroutine(TranstationEndScene(1.0f, type));
}

void MainMenu::MarkMode(const Ref<GameObject>& marked) {
    for (const Ref<GameObject>& button : {battleRoyaleButton, deathmatchButton, levelButton, survivalButton})
        SetChildActive(button, 0, button == marked);
}

void MainMenu::UpdateModeMarkers() {
    const std::string offline = PlayerPrefs::GetString("OfflineMode");
    if (offline.empty()) {
        const std::string type = PlayerPrefs::GetString("TypeGame");
        if (type == "BattleRoyale" || type == "Deathmatch") {
            MarkMode(type == "BattleRoyale" ? battleRoyaleButton : deathmatchButton);
            PlayerPrefs::SetInt("SizeRoom", 10);
        }
    } else if (offline == "Level") {
        MarkMode(levelButton);
    } else if (offline == "Survival") {
        MarkMode(survivalButton);
    }
    // Whatever the mode, so that the button never shows a stale mission.
    if (GameObject* caption = ChildAt(levelButton, 1))
        if (Text* label = caption->GetComponentInChildren<Text>(true))
            label->text = "LEVEL " + std::to_string(PlayerPrefs::GetInt("Level") + 1);
}

// --- Header and refresh -----------------------------------------------------------------

void MainMenu::UpdateHeader() {
    if (eloText)
        eloText->text = "ELO: " + std::to_string(PlayerPrefs::GetInt("Elo"));
    if (namePlayerText)
        namePlayerText->text = PlayerPrefs::GetString("NamePlayer");
    if (moneyText)
        moneyText->text = std::to_string(PlayerPrefs::GetInt("Money"));
    if (gemText)
        gemText->text = std::to_string(PlayerPrefs::GetInt("Gem"));
}

void MainMenu::UpdateMainMenuUI() {
    UpdateHeader();
    UpdateModeMarkers();
}

// --- Panels and links -------------------------------------------------------------------

void MainMenu::PanelNamePlayer() {
    if (namePlayerPanel)
        namePlayerPanel->SetActive(true);
    SoundManager::Click();
}

void MainMenu::LinkToGooglePlay(int idGame) {
    if (idGame >= 0 && idGame < static_cast<int>(StoreLinks::kOtherGames.size()))
        Application::OpenURL(StoreLinks::kOtherGames[static_cast<size_t>(idGame)]);
    SoundManager::Click();
}

void MainMenu::RateGame() {
    PlayerPrefs::SetString("RateGame", "OK");
    if (rateGamePanel)
        rateGamePanel->SetActive(false);
    Application::OpenURL(StoreLinks::kOwnDetails);
    SoundManager::Click();
}

void MainMenu::NeverRateGame() {
    PlayerPrefs::SetString("RateGame", "OK");
    if (rateGamePanel)
        rateGamePanel->SetActive(false);
    SoundManager::Click();
}

void MainMenu::LaterRateGame() {
    if (rateGamePanel)
        rateGamePanel->SetActive(false);
    SoundManager::Click();
}

void MainMenu::Ranking() { SoundManager::Click(); }

void MainMenu::ExitGame() {
    Application::Quit();
    SoundManager::Click();
}

// --- Fades ------------------------------------------------------------------------------

Coroutine MainMenu::TranstationStartScene(float time) {
    if (!bgTranstation)
        co_return;
    bgTranstation->SetEnabled(true);
    bgTranstation->color = Color(0, 0, 0, 1);
    float elapsed = 0;
    for (;;) {
        co_await NextFrame{};
        if (!bgTranstation)
            co_return;
        if (bgTranstation->color.a <= 0) {
            bgTranstation->SetEnabled(false);
            co_return;
        }
        elapsed += Time::deltaTime();
        bgTranstation->color.a = std::clamp(1.0f - elapsed / time, 0.0f, 1.0f);
    }
}

Coroutine MainMenu::TranstationEndScene(float time, std::string nameScene) {
    if (!bgTranstation)
        co_return;
    bgTranstation->SetEnabled(true);
    bgTranstation->color = Color(0, 0, 0, 0);
    float elapsed = 0;
    for (;;) {
        co_await NextFrame{};
        if (!bgTranstation)
            co_return;
        if (bgTranstation->color.a == 1.0f) {
            engine().LoadScene(nameScene);
            co_return;
        }
        elapsed += Time::deltaTime();
        bgTranstation->color.a = std::clamp(elapsed / time, 0.0f, 1.0f);
    }
}

} // namespace bf
