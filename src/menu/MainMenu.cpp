/*
 * Prepares the stored profile and runs the home screen on top of it. Awake writes the first-run
 * values and the price, stat and upgrade tables to Prefs; Start then picks the visible page, fills
 * the texts and begins the opening fade. Button handlers that change the profile write Prefs first
 * and redraw from it afterwards. Once a second, Update looks for weapon and skin trials that have
 * run out. Play finds the scene of the stored mode and loads it when the fade to black is
 * complete.
 */
#include "menu/MainMenu.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "menu/LoadoutPage.h"
#include "menu/MenuAds.h"
#include "menu/PriceButton.h"
#include "menu/ScreenFade.h"
#include "menu/SkinPage.h"
#include "menu/SkinPreview.h"
#include "menu/SoundManager.h"
#include "menu/StoreLinks.h"
#include "menu/WeaponPreview.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/ControlLayout.h"
#include "profile/ProfileDefaults.h"
#include "profile/Prefs.h"
#include "profile/WeaponCatalogue.h"

namespace bf {

using D = ProfileDefaults;
using W = WeaponCatalogue;

void MainMenu::Awake() {
    // Set first, because other components find the menu through it; LoadoutPage, for one, takes
    // its icons and the home summaries from here.
    Instance = this;
    SetupFirstRun();
    // Built before the pages are activated, since LoadoutPage calls back into these two summaries
    // when it refreshes.
    mainSummary_ = WeaponSummary::From(mainWeaponUI);
    subSummary_ = WeaponSummary::From(subWeaponUI);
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

// Values inside Prefs::Once are starting values that must not overwrite a player's progress. The
// lines outside it run each time the menu awakes, so they may only write what is the same for
// every profile.
void MainMenu::SetupFirstRun() {
    // Comes before the first-run copy below, so that the default layout is already stored when it
    // is copied.
    ControlLayout::WriteFactoryDefaults();
    Prefs::Once(key::FirstCustomControl, [] { ControlLayout::CopyDefaultToCurrent(); });
    Prefs::Once(key::FirstElo, [] {
        Prefs::Set(key::TypeGame, D::kTypeGame);
        Prefs::Set(key::Elo, D::kElo);
    });
    Prefs::Once(key::FirstMoney, [] { Prefs::Set(key::Money, D::kMoney); });
    Prefs::Once(key::FirstGem, [] { Prefs::Set(key::Gem, D::kGem); });
    Prefs::Once(key::FirstHP, [] { Prefs::Set(key::HP, D::kHP); });
    Prefs::Once(key::FirstArmor, [] { Prefs::Set(key::Armor, D::kArmor); });
    // These loops only ever write true, so flags gained by buying other weapons are left alone.
    for (int id : W::kStartOwned)
        Prefs::Set(key::WeaponIsOwned[id], true);
    for (int id : W::kMustBuy)
        Prefs::Set(key::WeaponIsMustBuy[id], true);
    Prefs::Set(key::SkinIsOwned[D::kStartOwnedSkin], true);
    Prefs::Once(key::FirstMainWeapon, [] { Prefs::Set(key::MainWeapon, D::kMainWeapon); });
    Prefs::Once(key::FirstSubWeapon, [] { Prefs::Set(key::SubWeapon, D::kSubWeapon); });
}

void MainMenu::SetupProgressCharacter() {
    // The keys run from 1 to 10 and the arrays from 0 to 9: the cost of reaching level 1 is at
    // index 0, that of level 10 at index 9.
    for (int n = 1; n <= 10; ++n)
        Prefs::Set(key::ProgressHP[n], D::kProgressHP[n - 1]);
    for (int n = 1; n <= 10; ++n)
        Prefs::Set(key::ProgressArmor[n], D::kProgressArmor[n - 1]);
}

// Rewrites each stat of each weapon whenever the menu awakes, so an edit to kStats also reaches a
// profile that already exists.
void MainMenu::SetupStatusGun() {
    for (int id = 0; id < W::kWeaponCount; ++id)
        for (size_t stat = 0; stat < W::kStatKeys.size(); ++stat)
            Prefs::Set(W::kStatKeys[stat][id], W::kStats[id][stat]);
}

// The price is set per weapon, while the upgrade costs come from the weapon's tier, so weapons of
// one tier share the same cost row.
void MainMenu::SetupDatabaseWeapon() {
    for (int id : W::kDatabaseOrder) {
        Prefs::Set(key::WeaponPrice[id], W::kPrice[id]);
        SetupProgressWeapon(id, W::kTier[id]);
    }
}

// A tier outside the table writes nothing and leaves the costs already stored.
void MainMenu::SetupProgressWeapon(int idWeapon, int type) {
    if (type < 0 || type >= W::kTierCount)
        return;
    for (int level = 1; level <= W::kMaxLevel; ++level)
        Prefs::Set(key::ProgressWeapon[idWeapon][level], W::kUpgradeCost[type][level - 1]);
}

void MainMenu::SetupPriceSkin() {
    for (int id = 0; id < D::kSkinCount; ++id)
        Prefs::Set(key::SkinPrice[id], D::kSkinPrice);
}

void MainMenu::Start() {
    Application::SetTargetFrameRate(120);
    ButtonHomePage();
    if (WeaponPreview* preview = WeaponPreview::Instance)
        preview->SetWeapon(LoadoutPage::StoredWeapon(LoadoutPage::Type::MainWeapon));
    // Back from an online match: its connection has no use in the menu.
    if (auto* network = engine().Get<NetworkClient>(); network && network->isConnected())
        network->Disconnect();
    // The prompt needs a count of at least 6. The count goes back to 0 whenever the prompt is due,
    // so it does not return on the next menu start; RateGame ends it for good.
    if (Prefs::Get(key::CountRateGame) > 5 && !Prefs::Get(key::RateGame)) {
        if (rateGamePanel)
            rateGamePanel->SetActive(true);
        Prefs::Set(key::CountRateGame, 0);
    }
    UpdateWeaponSummaries();
    UpdateHeader();
    if (!Prefs::Get(key::FirstPlayername) && namePlayerPanel)
        namePlayerPanel->SetActive(true);
    UpdateModeMarkers();
    CheckUpgradeHP();
    CheckUpgradeArmor();
    StartCoroutine(TranstationStartScene(1.0f));
    if (MenuAds* ads = MenuAds::Instance) {
        ads->RequestBannerAd();
        ads->RequestInterstitial();
        ads->RequestRewardedVideo();
        ads->ShowAppOpenAd();
    }
}

void MainMenu::Update() {
    time += Time::deltaTime();
    if (time <= 1.0f)
        return;
    // The part beyond one second is dropped, so checks come slightly more than a second apart.
    time = 0;
    CheckTrials();
}

// A weapon trial ends in two steps. One pass writes -1 over a clock that has run out; the next
// pass, about a second later, finds the -1 and puts the slot's default weapon back. Owned items
// and items not in use are skipped.
void MainMenu::CheckTrials() {
    constexpr int kWeaponDefault = 0, kSubWeaponDefault = 9, kSkinDefault = 0;
    // A clock already at -1 is left alone, so the store is written once per expiry.
    auto expire = [](int i) {
        if (Prefs::Get(key::TimeIDTry[i]) != -1 && !TrialRunning(i))
            Prefs::Set(key::TimeIDTry[i], -1);
    };
    for (int i = 0; i < 22; ++i) {
        const bool main = Prefs::Get(key::MainWeapon) == i, sub = Prefs::Get(key::SubWeapon) == i;
        if (!Prefs::Get(key::WeaponIsOwned[i]) && (main || sub)) {
            if (Prefs::Get(key::TimeIDTry[i]) == -1) {
                if (main)
                    Prefs::Set(key::MainWeapon, kWeaponDefault);
                if (sub)
                    Prefs::Set(key::SubWeapon, kSubWeaponDefault);
                // The default is stored before this refresh, because the page reloads its
                // selection from the store.
                if (LoadoutPage* page = LoadoutPage::Instance)
                    page->UpdateLoadoutPageUI(true);
                UpdateMainMenuUI();
            }
            expire(i);
        }
        if (!Prefs::Get(key::SkinIsOwned[i]) && Prefs::Get(key::SkinPlayer) == i) {
            if (Prefs::Get(key::TimeIDTry[i]) == -1) {
                // Stored before the preview and the skin page are told, so that a read of the
                // store by either gives the default skin.
                Prefs::Set(key::SkinPlayer, kSkinDefault);
                if (SkinPreview* preview = SkinPreview::Instance)
                    preview->SetSkinDefault();
                if (SkinPage* page = SkinPage::Instance)
                    page->UpdateSkinPageUI();
            }
            expire(i);
        }
    }
}

// Compares the start, kept as seconds since midnight, with the present time of day. With a limit
// of 120, a trial begun at 36000 still runs at 36100 (100 < 120) and has ended at 36120, because
// the comparison is strict. The value -1 means that no trial is set.
bool MainMenu::TrialRunning(int id) {
    const float maxTimeTry = Instance ? Instance->maxTimeTry : 120.0f;
    const int t = Prefs::Get(key::TimeIDTry[id]);
    const int now = Time::Now().SecondsSinceMidnight();
    return t != -1 && static_cast<float>(std::abs(now - t)) < maxTimeTry;
}

void MainMenu::OnClickWatchAdToReciveMoney() {
    // Cleared before the video is requested, so that no value from an earlier one is left when
    // this one starts.
    Prefs::Set(key::VideoAdRewarded, 0);
    if (MenuAds* ads = MenuAds::Instance)
        ads->ShowRewardedVideo();
    SoundManager::Click();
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
    // This object has no entry in the table, so the loop above does not reach it.
    if (moreGamePageIOS)
        moreGamePageIOS->SetActive(false);
    // The page value is used directly as an index, so a new Page value needs its entry at the same
    // place in the table.
    const Entry& shown = entries[static_cast<int>(page)];
    for (const Ref<GameObject>& tab : {shown.android, shown.ios})
        SetChildActive(tab, 0, true);
    if (shown.content)
        shown.content->SetActive(true);
    if (popupAds)
        popupAds->SetActive(page == Page::Home);
    SoundManager::Click();
}

void MainMenu::ButtonHomePage() { ShowPage(Page::Home); }
void MainMenu::ButtonLoadoutPage() { ShowPage(Page::Loadout); }
void MainMenu::ButtonSkinPage() { ShowPage(Page::Skin); }
void MainMenu::ButtonMoreGamePage() { ShowPage(Page::MoreGame); }
void MainMenu::ButtonSettingPage() { ShowPage(Page::Setting); }

// --- Mode and play ----------------------------------------------------------------------

namespace {
// The four modes, index = the mode button's type. An online row clears "OfflineMode";
// an offline row leaves "TypeGame" and "SizeRoom" as they were.
struct ModeRow {
    std::string_view offlineMode;
    std::string_view typeGame; // empty: any (an offline mode)
    int sizeRoom;              // 0: not written
    const char* scene;
    // A pointer to member lets the constant table name a button without a menu object; the menu
    // resolves it with this->*.
    Ref<GameObject> MainMenu::*button;
};
// Level and Survival load the same scene, so the stored OfflineMode is what tells them apart.
constexpr ModeRow kModes[] = {
    {"", "BattleRoyale", 10, "BattleRoyale", &MainMenu::battleRoyaleButton},
    {"", "Deathmatch", 10, "Deathmatch", &MainMenu::deathmatchButton},
    {"Level", {}, 0, "OfflineGameplay", &MainMenu::levelButton},
    {"Survival", {}, 0, "OfflineGameplay", &MainMenu::survivalButton},
};

// The row of the stored mode; none for values no button writes.
const ModeRow* StoredMode() {
    // Both values are needed because an offline mode leaves the old TypeGame behind. With
    // "Survival" and "Deathmatch" stored, the two online rows fail on offlineMode and the Survival
    // row matches whatever TypeGame says.
    const std::string offline = Prefs::Get(key::OfflineMode);
    const std::string type = Prefs::Get(key::TypeGame);
    for (const ModeRow& row : kModes)
        if (row.offlineMode == offline && (row.typeGame.empty() || row.typeGame == type))
            return &row;
    return nullptr;
}
} // namespace

// A type outside the table changes neither the store nor the markers and just clicks.
void MainMenu::ButtonModeGame(int type) {
    if (type >= 0 && type < static_cast<int>(std::size(kModes))) {
        const ModeRow& row = kModes[type];
        Prefs::Set(key::OfflineMode, row.offlineMode);
        if (!row.typeGame.empty())
            Prefs::Set(key::TypeGame, row.typeGame);
        if (row.sizeRoom)
            Prefs::Set(key::SizeRoom, row.sizeRoom);
        MarkMode(this->*row.button);
    }
    SoundManager::Click();
}

void MainMenu::OnClickPlay() {
    SoundManager::Click();
    if (MenuAds* ads = MenuAds::Instance)
        ads->ShowInterstitial();
    // With no matching row no fade starts, and the player stays in the menu.
    if (const ModeRow* row = StoredMode())
        StartCoroutine(TranstationEndScene(1.0f, row->scene));
}

// Child 0 of each mode button is its mark. One pass sets it on the chosen button and clears it on
// the others.
void MainMenu::MarkMode(const Ref<GameObject>& marked) {
    for (const ModeRow& row : kModes)
        SetChildActive(this->*row.button, 0, this->*row.button == marked);
}

// Child 1 of the level button holds the mission caption. The stored level counts from 0, so a
// stored 0 reads "LEVEL 1".
void MainMenu::UpdateModeMarkers() {
    if (const ModeRow* row = StoredMode()) {
        MarkMode(this->*row->button);
        // Brings the room size back in line with the marked online mode, even when no mode button
        // was pressed in this session.
        if (row->sizeRoom)
            Prefs::Set(key::SizeRoom, row->sizeRoom);
    }
    // Whatever the mode, so that the button never shows a stale mission.
    if (GameObject* caption = ChildAt(levelButton, 1))
        if (Text* label = caption->GetComponentInChildren<Text>(true))
            label->text = "LEVEL " + std::to_string(Prefs::Get(key::Level) + 1);
}

// --- Header and refresh -----------------------------------------------------------------

void MainMenu::UpdateHeader() {
    if (eloText)
        eloText->text = "ELO: " + std::to_string(Prefs::Get(key::Elo));
    if (namePlayerText)
        namePlayerText->text = Prefs::Get(key::NamePlayer);
    if (moneyText)
        moneyText->text = std::to_string(Prefs::Get(key::Money));
    if (gemText)
        gemText->text = std::to_string(Prefs::Get(key::Gem));
}

// LoadoutPage calls this when it shows a weapon in its main summary, so the highlight moves to the
// main slot here as well.
void MainMenu::UpdateMainWeaponUI(int idWeapon) {
    mainSummary_.Show(idWeapon, listIconGun);
    mainSummary_.Highlight(true);
    subSummary_.Highlight(false);
}

void MainMenu::UpdateSubWeaponUI(int idWeapon) {
    subSummary_.Show(idWeapon, listIconGun);
    subSummary_.Highlight(true);
    mainSummary_.Highlight(false);
}

void MainMenu::UpdateWeaponSummaries() {
    mainSummary_.Show(LoadoutPage::StoredWeapon(LoadoutPage::Type::MainWeapon), listIconGun);
    subSummary_.Show(LoadoutPage::StoredWeapon(LoadoutPage::Type::SubWeapon), listIconGun);
    // Without a loadout page the main slot counts as the one being edited.
    const bool sub = LoadoutPage::Instance && LoadoutPage::Instance->type == LoadoutPage::Type::SubWeapon;
    mainSummary_.Highlight(!sub);
    subSummary_.Highlight(sub);
}

void MainMenu::ButtonMainWeapon() { ButtonSlot(false); }
void MainMenu::ButtonSubWeapon() { ButtonSlot(true); }

void MainMenu::ButtonSlot(bool sub) {
    // The highlight and the preview are set here directly, so they change even without a
    // LoadoutPage. When there is one, its slot button sets them again during its own refresh.
    mainSummary_.Highlight(!sub);
    subSummary_.Highlight(sub);
    const auto slot = sub ? LoadoutPage::Type::SubWeapon : LoadoutPage::Type::MainWeapon;
    if (WeaponPreview* preview = WeaponPreview::Instance)
        preview->SetWeapon(LoadoutPage::StoredWeapon(slot));
    if (LoadoutPage* page = LoadoutPage::Instance)
        sub ? page->ButtonSubWeapon() : page->ButtonMainWeapon();
    SoundManager::Click();
}

// Redraws from Prefs alone, so callers must store their changes before calling it.
void MainMenu::UpdateMainMenuUI() {
    UpdateWeaponSummaries();
    UpdateHeader();
    UpdateModeMarkers();
    CheckUpgradeHP();
    CheckUpgradeArmor();
}

// --- Character upgrades -----------------------------------------------------------------

MainMenu::Upgrade MainMenu::HealthUpgrade() {
    // Bundles the keys and widgets of one stat so that CheckUpgrade and BuyUpgrade can serve both
    // health and armor. The number is the gain per level.
    return {key::LevelHP, key::ProgressHP, key::HP, 10, levelHPText, currentHPText, buttonUpgradeHPMoney,
            buttonUpgradeHPGem};
}

MainMenu::Upgrade MainMenu::ArmorUpgrade() {
    return {key::LevelArmor, key::ProgressArmor, key::Armor, 15, levelArmorText, currentArmorText,
            buttonUpgradeArmorMoney, buttonUpgradeArmorGem};
}


// The progress table is indexed by the level to be reached: with level 3 stored, the label reads
// LV.4 and the price is entry 4. Without withLevel the two texts stay as they are and just the
// price buttons are refreshed.
void MainMenu::CheckUpgrade(const Upgrade& u, bool withLevel) {
    const int next = Prefs::Get(u.level) + 1;
    const int cost = Prefs::Get(u.progress[next]);
    const bool atMax = next > 10;
    if (withLevel) {
        if (u.levelText)
            u.levelText->text = atMax ? "LV.MAX" : "LV." + std::to_string(next);
        if (u.currentText)
            u.currentText->text = std::to_string(Prefs::Get(u.current));
    }
    OfferPrices(u.money, u.gem, cost);
    if (withLevel && atMax) {
        ShowMarkers(u.money, u.gem, true);
        return;
    }
    EnableAffordable(u.money, u.gem, cost, moneyUpgradeColor, gemUpgradeColor);
}

void MainMenu::BuyUpgrade(const Upgrade& u, int type) {
    const int level = Prefs::Get(u.level);
    // Level and total change together, and only when Pay succeeds.
    if (Pay(Prefs::Get(u.progress[level + 1]), type)) {
        Prefs::Set(u.level, level + 1);
        // The total is worked out from the new level instead of being added to the stored one.
        // Going from level 2 to 3 stores 100 + 10 x 3 = 130 health, or 100 + 15 x 3 = 145 armor.
        Prefs::Set(u.current, 100 + u.perLevel * (level + 1));
    }
    UpdateMainMenuUI();
    SoundManager::Click();
}

void MainMenu::CheckUpgradeHP() { CheckUpgrade(HealthUpgrade(), true); }
void MainMenu::CheckUpgradeArmor() { CheckUpgrade(ArmorUpgrade(), true); }
void MainMenu::CheckLoadout(int) { CheckUpgrade(HealthUpgrade(), false); }
void MainMenu::ButtonUpgrageHP(int type) { BuyUpgrade(HealthUpgrade(), type); }
void MainMenu::ButtonUpgrageArmor(int type) { BuyUpgrade(ArmorUpgrade(), type); }

// --- Panels and links -------------------------------------------------------------------

void MainMenu::PanelNamePlayer() {
    if (namePlayerPanel)
        namePlayerPanel->SetActive(true);
    SoundManager::Click();
}

// An id outside the list opens nothing but still clicks.
void MainMenu::LinkToGooglePlay(int idGame) {
    if (idGame >= 0 && idGame < static_cast<int>(StoreLinks::kOtherGames.size()))
        Application::OpenURL(StoreLinks::kOtherGames[static_cast<size_t>(idGame)]);
    SoundManager::Click();
}

void MainMenu::RateGame() {
    // Start tests this flag, so the prompt does not come back after a visit to the store page.
    Prefs::Set(key::RateGame, true);
    if (rateGamePanel)
        rateGamePanel->SetActive(false);
    Application::OpenURL(StoreLinks::kOwnDetails);
    SoundManager::Click();
}

void MainMenu::NeverRateGame() {
    // The same flag as in RateGame: it records that the player need not be asked again, not that a
    // rating was given.
    Prefs::Set(key::RateGame, true);
    if (rateGamePanel)
        rateGamePanel->SetActive(false);
    SoundManager::Click();
}

void MainMenu::LaterRateGame() {
    // RateGame stays unset, so Start can ask again once the count, cleared when the prompt came
    // up, passes 5.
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

Coroutine MainMenu::TranstationStartScene(float time) { return FadeFromBlack(bgTranstation, time); }

// The scene name is taken by value so that the coroutine keeps its own copy across frames;
// OnClickPlay passes a string built just for the call.
Coroutine MainMenu::TranstationEndScene(float time, std::string nameScene) {
    if (!bgTranstation)
        co_return;
    bgTranstation->SetEnabled(true);
    bgTranstation->color = Color(0, 0, 0, 0);
    float elapsed = 0;
    for (;;) {
        co_await NextFrame{};
        // The image can go away while the coroutine waits, so it is tested again after each frame.
        if (!bgTranstation)
            co_return;
        // Tested before alpha is raised, so the load comes one frame after the screen turned fully
        // black. The exact comparison works because clamp returns exactly 1 once elapsed reaches
        // time.
        if (bgTranstation->color.a == 1.0f) {
            engine().LoadScene(nameScene);
            co_return;
        }
        elapsed += Time::deltaTime();
        bgTranstation->color.a = std::clamp(elapsed / time, 0.0f, 1.0f);
    }
}

} // namespace bf
