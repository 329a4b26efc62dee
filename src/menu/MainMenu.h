#pragma once
// The main menu's controller, a scene singleton of "MainMenu". On creation it brings the
// profile up to date: the first-run defaults (each written once per install under its
// "First..." guard) and the catalogue (prices, stats, upgrade costs, factory control
// layout and must-buy set), which it rewrites at every start so that a new catalogue
// reaches old profiles while purchases and levels stay as they were. From its first
// frame on it owns the page switching, the mode selection, the header, the rate prompt
// and the fades. The chosen mode reaches the gameplay scene only through the stored
// "TypeGame", "OfflineMode" and "SizeRoom".
//
// Widgets are found by child position: child 0 of every page tab and mode button is its
// selected marker, child 1 of the level button holds the level text. Each upgrade button
// has a plate at child 0 carrying its state colour, whose children are 1 the price, 2
// the max marker and, on the gem button, 3 a second max marker. The home page's weapon
// summaries are laid out as WeaponSummary says.
#include <string>
#include <vector>

#include "menu/WeaponSummary.h"
#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Static.h"
#include "platform/ui/Sprite.h"
#include "profile/ProfileKeys.h"

namespace bf {

class Button;
class GameObject;
class Image;
class Text;

class MainMenu : public Component {
public:
    static inline StaticRef<MainMenu> Instance;

    // --- Fields (set by the scene) ---------------------------------------------------
    Ref<Image> bgTranstation; // full-screen fade image, black with a varying alpha
    Ref<Text> eloText, namePlayerText, moneyText, gemText;
    // Price plates of the upgrade, shop, skin and trial buttons.
    Color moneyUpgradeColor{0.30f, 0.75f, 0.35f, 1}, gemUpgradeColor{0.35f, 0.55f, 0.95f, 1};
    Color moneyBuyColor{0.95f, 0.70f, 0.20f, 1}, gemBuyColor{0.60f, 0.40f, 0.95f, 1};
    Color tryButtonColor{0.95f, 0.45f, 0.25f, 1}, unavailableColor{0.45f, 0.45f, 0.50f, 1};
    // Two parallel rows of page tabs, one per mobile layout.
    Ref<GameObject> homePageButtonAndroid, loadoutPageButtonAndroid, skinPageButtonAndroid,
        moreGamePageButtonAndroid, settingPageButtonAndroid;
    Ref<GameObject> homePageButtonIOS, loadoutPageButtonIOS, skinPageButtonIOS, moreGamePageButtonIOS,
        settingPageButtonIOS;
    Ref<GameObject> homePage, loadoutPage, skinPage, moreGamePage, settingPage;
    Ref<GameObject> moreGamePageIOS; // only ever hidden
    Ref<GameObject> popupAds;        // the cross-promotion popup, shown on the home page only
    Ref<GameObject> rateGamePanel, namePlayerPanel;
    Ref<GameObject> battleRoyaleButton, deathmatchButton, levelButton, survivalButton;
    std::vector<Sprite> listIconGun; // weapon icons by weapon id (22)
    // The home page's summaries of the equipped main and sub weapons.
    Ref<GameObject> mainWeaponUI, subWeaponUI;
    // Character upgrades: level label, current maximum, and the money and gem buttons.
    Ref<Text> levelHPText, currentHPText, levelArmorText, currentArmorText;
    Ref<Button> buttonUpgradeHPMoney, buttonUpgradeHPGem, buttonUpgradeArmorMoney, buttonUpgradeArmorGem;
    float maxTimeTry = 120; // seconds of a video trial
    float time = 0;         // accumulator of the once-a-second trial watchdog
    static void Expose(FieldRegistry::Builder<MainMenu>& fields) {
        fields.Field("maxTimeTry", &MainMenu::maxTimeTry).Field("time", &MainMenu::time);
    }

    // --- Lifecycle -------------------------------------------------------------------
    // Sets Instance, then SetupFirstRun, caches the summary widgets, activates the home,
    // loadout and skin pages so
    // that their components initialise on the first-run defaults, then the catalogue
    // writers in this order: SetupProgressCharacter, SetupStatusGun, SetupDatabaseWeapon,
    // SetupPriceSkin.
    void Awake() override;
    // The first frame: frame rate 120, the home page, the main weapon on the preview,
    // leaving a match's room, the rate prompt, the weapon summaries (main highlighted),
    // the header, the name panel, the mode markers, the upgrade panels and the fade-in.
    void Start() override;
    // The trial watchdog, once a second.
    void Update() override;

    // --- Start-up sequence, in the order Awake runs it ---------------------------------
    // Factory layout, the guarded defaults (layout copy, mode and rating, money, gems,
    // health, armor, loadout) and the ownership and must-buy flags forced at every start.
    void SetupFirstRun();
    // "ProgressHP" + n and "ProgressArmor" + n, n = 1..10.
    void SetupProgressCharacter();
    // The 176 floats of the stat table: eight per weapon 0..21.
    void SetupStatusGun();
    // Price and upgrade curve of weapons 0..20, in the catalogue's database order.
    void SetupDatabaseWeapon();
    // The ten costs of curve `type` for the weapon, level 1 first; a type outside 0..5
    // writes nothing.
    void SetupProgressWeapon(int idWeapon, int type);
    // "SkinPrice" + id for skins 0..13.
    void SetupPriceSkin();

    // --- Button handlers (each ends with the interface click) -------------------------
    void ButtonHomePage();
    void ButtonLoadoutPage();
    void ButtonSkinPage();
    void ButtonMoreGamePage();
    void ButtonSettingPage();
    // 0 battle royale, 1 deathmatch, 2 level, 3 survival; anything else only clicks.
    void ButtonModeGame(int type);
    // Fades out and loads the gameplay scene of the selected mode.
    void OnClickPlay();
    void PanelNamePlayer();
    // Opens entry `idGame` (0..39) of StoreLinks::kOtherGames.
    void LinkToGooglePlay(int idGame);
    // Rate prompt: rate now (stops the prompt and opens the game's store page), never
    // (stops the prompt), later (it comes back after six more matches).
    void RateGame();
    void NeverRateGame();
    void LaterRateGame();
    void Ranking();
    void ExitGame();
    // The money offer: a rewarded video that pays 800.
    void OnClickWatchAdToReciveMoney();
    // One level more of maximum health (10 per level) or armor (15 per level), for money
    // (type 0) or gems (type 1, the money cost / 100); nothing without the balance.
    void ButtonUpgrageHP(int type);
    void ButtonUpgrageArmor(int type);
    // The home page's slot buttons: highlight that summary, show the slot's weapon on the
    // preview and let the loadout page edit that slot.
    void ButtonMainWeapon();
    void ButtonSubWeapon();

    // The home page's summary of `idWeapon` in the main (sub) slot, highlighted, the
    // other one not.
    void UpdateMainWeaponUI(int idWeapon);
    void UpdateSubWeaponUI(int idWeapon);
    // Both summaries from the store, the one of the slot the loadout page edits
    // highlighted (main without the page).
    void UpdateWeaponSummaries();

    // Rewrites everything the menu shows from the store: the weapon summaries (the one of
    // the slot the loadout page edits highlighted), header, mode markers, "SizeRoom", the
    // level label and the upgrade panels.
    void UpdateMainMenuUI();
    // One upgrade panel from the store: labels, prices, plate colours, which buttons
    // can be pressed, and the max markers at level 10.
    void CheckUpgradeHP();
    void CheckUpgradeArmor();
    // Re-evaluates the health buttons only (plates, prices, interactability); the
    // argument is not used.
    void CheckLoadout(int idWeapon);
    // Takes back tried weapons and skins whose trial is over, in two steps: the second
    // that finds a clock expired sets it to -1, the next puts the default back. Clocks
    // are times of day compared without wrap, so a trial running over midnight is found
    // expired at the first check after it.
    void CheckTrials();
    // Whether item `id` (a weapon, or the skin of that id: they share the clock) is on a
    // trial that has not run out. A clock never written reads 0, a time of day like any
    // other, so it counts as running only within maxTimeTry seconds of midnight.
    static bool TrialRunning(int id);

    // --- Fades -------------------------------------------------------------------------
    // From black to clear over `time` seconds, then the fade image is switched off.
    Coroutine TranstationStartScene(float time);
    // From clear to black over `time` seconds; the frame after the screen is fully
    // black, `nameScene` loads.
    Coroutine TranstationEndScene(float time, std::string nameScene);

private:
    enum class Page { Home, Loadout, Skin, MoreGame, Setting };
    void ShowPage(Page page);
    void UpdateHeader();
    void UpdateModeMarkers();
    void MarkMode(const Ref<GameObject>& marked);
    void ButtonSlot(bool sub);

    WeaponSummary mainSummary_, subSummary_;

    // The keys and widgets of one upgrade track.
    struct Upgrade {
        const key::Int& level;
        const key::IntAt& progress; // [n]: the cost of level n
        const key::Int& current;    // the maximum shown
        int perLevel;               // maximum gained per level
        Ref<Text>& levelText;
        Ref<Text>& currentText;
        Ref<Button>& money;
        Ref<Button>& gem;
    };
    Upgrade HealthUpgrade();
    Upgrade ArmorUpgrade();
    // Without `withLevel` only the buttons: no level texts, and no top-level branch.
    void CheckUpgrade(const Upgrade& u, bool withLevel);
    void BuyUpgrade(const Upgrade& u, int type);
};

} // namespace bf
