/*
 * Builds the whole main menu in one pass and wires it to a single MainMenu component. The builders
 * create their objects through MenuBuilder, store those the menu works with in its fields and bind
 * clicks to its methods, so MainMenu has to exist before they run. The preview texture and the
 * item looks are fetched before the pages that show them. Order on the canvas matters too: the
 * background comes first, then header, pages and tabs, then the dialogs, and the fade last,
 * because later children lie over earlier ones.
 */
#include "content/MainMenuScene.h"

#include <string>

#include "ads/AdManager.h"
#include "ads/CheckButtonAd.h"
#include "ads/PopupAds.h"
#include "content/MenuBuilder.h"
#include "content/MenuShopPages.h"
#include "content/MenuUpgradePanels.h"
#include "content/SceneSettings.h"
#include "content/ScreenCanvas.h"
#include "content/SettingsBody.h"
#include "content/ItemLooks.h"
#include "content/SoundTemplates.h"
#include "menu/CreatorPlayername.h"
#include "menu/MainMenu.h"
#include "menu/StoreLinks.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bf {

namespace {

using namespace menukit;

void BuildCamera(Engine& engine) {
    GameObject* go = engine.CreateGameObject("Main Camera");
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    // The same colour as the canvas background, so no other shade shows behind the menu.
    camera->backgroundColor = kGround;
    go->AddComponent<AudioListener>();
}

// The header sits right below the top banner, thinner than the 90 units it had on its
// own, so that the banner covers neither the name nor the money and gems; the pages give
// up the rest.
constexpr float kHeaderHeight = 56;
// How much more height the banner room and the header take than the 90 units the page layout
// allows for. With a banner room of 60 it is 60 + 56 - 90 = 26; with none it is -34, and the pages
// grow by that much.
float PageShift() { return BannerRoom() + kHeaderHeight - 90; }

void BuildHeader(MenuBuilder& ui, GameObject* canvas, MainMenu* menu) {
    GameObject* header =
        ui.Rect("Header", canvas, {0.5f, 1}, {0, -BannerRoom() - kHeaderHeight / 2}, {1280, kHeaderHeight});
    // Anchored to both upper corners, the bar follows the canvas width. The x of sizeDelta is then
    // added to that width, so 0 means full width and replaces the 1280 passed above.
    header->GetComponent<RectTransform>()->anchorMin = {0, 1};
    header->GetComponent<RectTransform>()->anchorMax = {1, 1};
    header->GetComponent<RectTransform>()->sizeDelta = {0, kHeaderHeight};
    ui.Paint(header, kBar, SpriteShape::None);

    Button* name = ui.MakeButton("NameButton", header, {0, 0.5f}, {170, 0}, {300, 44}, kPlate, menu,
                                 &MainMenu::PanelNamePlayer);
    // Both labels start empty and are handed to the menu through its fields. The name label sits
    // on the button itself, so the whole plate opens the name panel.
    menu->namePlayerText = ui.Label("NamePlayerText", &name->gameObject(), "", 26);
    menu->eloText = ui.Label("EloText", ui.Rect("Elo", header, {0, 0.5f}, {430, 0}, {180, 44}), "", 24,
                             TextAnchor::MiddleLeft, kAccent);

    // The pointer to a MainMenu field lets one loop build both plates and still store each value
    // label in its own place.
    struct Plate {
        const char* name;
        float x;
        Color icon;
        Ref<Text> MainMenu::*field;
    };
    // x is the plate's centre measured from the header's right edge. At 220 wide, money spans -530
    // to -310 and gems -280 to -60, which leaves 30 between them.
    const Plate plates[] = {
        {"Money", -420, kAccent, &MainMenu::moneyText},
        {"Gem", -170, kGemBlue, &MainMenu::gemText},
    };
    for (const Plate& p : plates) {
        GameObject* plate = ui.Rect(p.name, header, {1, 0.5f}, {p.x, 0}, {220, 44});
        ui.Paint(plate, kPlate);
        ui.Paint(ui.Rect("Icon", plate, {0, 0.5f}, {30, 0}, {36, 36}), p.icon, SpriteShape::Circle);
        Text* value = ui.Label(std::string(p.name) + "Text", plate, "", 26, TextAnchor::MiddleRight);
        // Narrower than the plate by 30, so that the right-aligned figures keep clear of its edge.
        value->GetComponent<RectTransform>()->sizeDelta = {-30, 0};
        menu->*p.field = value;
    }
}

void BuildTabs(MenuBuilder& ui, GameObject* canvas, MainMenu* menu) {
    // Centred 50 above the lower edge and 100 high, the bar fills the bottom 100 units, the space
    // BuildPage() leaves for it. The width of 0 becomes full width through the two anchors set
    // next.
    GameObject* tabs = ui.Rect("Tabs", canvas, {0.5f, 0}, {0, 50}, {0, 100});
    tabs->GetComponent<RectTransform>()->anchorMin = {0, 0};
    tabs->GetComponent<RectTransform>()->anchorMax = {1, 0};
    ui.Paint(tabs, kBar, SpriteShape::None);
    struct Tab {
        const char* name;
        const char* caption;
        void (MainMenu::*handler)();
        Ref<GameObject> MainMenu::*android;
        Ref<GameObject> MainMenu::*ios;
    };
    // The loop below counts to 5 and spaces the tabs by fifths, so another entry needs both
    // numbers changed.
    const Tab entries[] = {
        {"HomeTab", "HOME", &MainMenu::ButtonHomePage, &MainMenu::homePageButtonAndroid,
         &MainMenu::homePageButtonIOS},
        {"LoadoutTab", "LOADOUT", &MainMenu::ButtonLoadoutPage, &MainMenu::loadoutPageButtonAndroid,
         &MainMenu::loadoutPageButtonIOS},
        {"SkinTab", "SKINS", &MainMenu::ButtonSkinPage, &MainMenu::skinPageButtonAndroid,
         &MainMenu::skinPageButtonIOS},
        {"MoreGameTab", "MORE GAMES", &MainMenu::ButtonMoreGamePage, &MainMenu::moreGamePageButtonAndroid,
         &MainMenu::moreGamePageButtonIOS},
        {"SettingTab", "SETTINGS", &MainMenu::ButtonSettingPage, &MainMenu::settingPageButtonAndroid,
         &MainMenu::settingPageButtonIOS},
    };
    // One row serves both layouts: the two sets of fields name the same tabs.
    for (int i = 0; i < 5; ++i) {
        const Tab& t = entries[i];
        // The anchors fall at 0.1, 0.3, 0.5, 0.7 and 0.9, the middle of each fifth of the bar, so
        // the tabs spread with the screen. On a width of 1280 a fifth is 256 and leaves 36 between
        // tabs.
        Button* tab = ui.Marked(t.name, tabs, {0.1f + 0.2f * static_cast<float>(i), 0.5f}, {0, 0},
                                {220, 70}, t.caption, 24);
        tab->onClick.AddListener(menu, t.handler);
        menu->*t.android = &tab->gameObject();
        menu->*t.ios = &tab->gameObject();
    }
}

// The area between the header and the tabs, with a title at its top.
GameObject* BuildPage(MenuBuilder& ui, GameObject* canvas, const std::string& name, const std::string& title) {
    // The page fills the canvas and is then cut back: 110 units stay free below, 10 more than the
    // tab bar, and 100 + PageShift() above, which ends 10 under the header. Taking the shift off
    // the height and half of it off the centre moves the top edge alone; changing one without the
    // other would move the bottom edge too.
    GameObject* page = ui.Fill(name, canvas);
    auto* rt = page->GetComponent<RectTransform>();
    rt->anchoredPosition = {0, 5 - PageShift() / 2};
    rt->sizeDelta = {-40, -210 - PageShift()};
    Text* heading = ui.Label("Title", page, title, 34, TextAnchor::UpperLeft, kMuted);
    heading->GetComponent<RectTransform>()->sizeDelta = {-20, -20};
    return page;
}

// The cross-promotion popup, between the ranking and play buttons: one cover and name
// per store link of the more-games page.
void BuildPopupAds(MenuBuilder& ui, GameObject* page, MainMenu* menu) {
    // No click handler is given here: the button is passed to the PopupAds component on the same
    // object instead.
    Button* popupButton = ui.MakeButton("PopupAds", page, {1, 0}, {-155, 28}, {300, 56}, kPlate);
    GameObject* popupObject = &popupButton->gameObject();
    auto* popup = popupObject->AddComponent<PopupAds>();
    popup->buttonLinkToGooglePlay = popupButton;
    popup->coverImage = ui.Paint(ui.Rect("Cover", popupObject, {0, 0.5f}, {30, 0}, {44, 44}), kAccent);
    // The cover lies on top of the button, so it is left out of hit testing and taps on it reach
    // the button.
    popup->coverImage->raycastTarget = false;
    Text* also = ui.Label("Hint", ui.Rect("Hint", popupObject, {0, 0.5f}, {112, 0}, {110, 40}), "ALSO TRY", 15,
                          TextAnchor::MiddleLeft, kMuted);
    also->raycastTarget = false;
    popup->nameGameText = ui.Label("NameGameText", ui.Rect("Name", popupObject, {1, 0.5f}, {-62, 0}, {110, 40}), "",
                                   19, TextAnchor::MiddleRight);
    const int count = static_cast<int>(StoreLinks::kOtherGames.size());
    for (int i = 0; i < count; ++i) {
        // Plates in eight shades until the covers are drawn, so that neighbours differ.
        popup->listCover.push_back(Color::Lerp(kAccent, kGemBlue, static_cast<float>(i % 8) / 7.0f));
        // Both lists grow by one per round, so index i means the same store link in each. The
        // names follow the same numbering as the buttons of the more-games page.
        popup->listNameGame.push_back("GAME " + std::to_string(i + 1));
    }
    menu->popupAds = popupObject;
}

// Modes and upgrades on the left, the preview character in the middle, the loadout, Play
// and the small buttons on the right.
void BuildHomePage(MenuBuilder& ui, GameObject* page, MainMenu* menu, uint32_t previewTexture) {
    struct Mode {
        const char* name;
        const char* caption;
        const char* hint;
        Ref<GameObject> MainMenu::*field;
    };
    // The order matters: a row's index is the mode number passed to ButtonModeGame, so moving a
    // row changes which mode its button starts.
    const Mode modes[] = {
        {"BattleRoyaleButton", "BATTLE ROYALE", "10 players, one zone", &MainMenu::battleRoyaleButton},
        {"DeathmatchButton", "DEATHMATCH", "5 vs 5, first to 30", &MainMenu::deathmatchButton},
        {"LevelButton", "", "missions", &MainMenu::levelButton},
        {"SurvivalButton", "SURVIVAL", "endless waves", &MainMenu::survivalButton},
    };
    // The level button's caption is the next mission, written by the menu.
    for (int i = 0; i < 4; ++i) {
        const Mode& m = modes[i];
        // Two columns, filled row by row from the page's upper left corner: i = 3 is column 1, row
        // 1, at (460, -184). Buttons of 290 x 80 leave gaps of 15 across and 4 down.
        const Vector2 at{155 + 305 * static_cast<float>(i % 2), -100 - 84 * static_cast<float>(i / 2)};
        Button* button = ui.Marked(m.name, page, {0, 1}, at, {290, 80}, m.caption, 26, true);
        button->onClick.AddListener(menu, &MainMenu::ButtonModeGame, i);
        Text* hint = ui.Label("Hint", &button->gameObject(), m.hint, 17, TextAnchor::LowerCenter, kMuted);
        hint->GetComponent<RectTransform>()->sizeDelta = {0, -14};
        // The caption is found by position, as the second child of what Marked() builds, so this
        // line depends on the order in which Marked() adds its children. It is raised by 10 to
        // make room for the hint at the button's lower edge.
        RectTransform* caption = ChildAt(button, 1)->GetComponent<RectTransform>();
        caption->anchoredPosition = {0, 10};
        menu->*m.field = &button->gameObject();
    }
    BuildUpgradePanels(ui, page, menu);
    BuildPreviewPicture(ui, page, 148, 320, 4, previewTexture);

    // The rewarded-video money offer, top right clear of the top banner. It is on while a
    // video is ready, its status light green then.
    Button* offer = ui.MakeButton("MoneyOfferButton", page, {1, 1}, {-155, -30}, {300, 52}, kPlay, menu,
                                  &MainMenu::OnClickWatchAdToReciveMoney);
    // The offer starts out disabled with its light in kDanger, the look for no video being ready,
    // so it cannot be tapped before CheckButtonAd has a say.
    offer->SetInteractable(false);
    auto* check = offer->gameObject().AddComponent<CheckButtonAd>();
    check->statusRewardAd =
        ui.Paint(ui.Rect("Status", &offer->gameObject(), {0, 0.5f}, {26, 0}, {22, 22}), kDanger, SpriteShape::Circle);
    check->statusRewardAd->raycastTarget = false;
    Text* offerLabel = ui.Label("Label", &offer->gameObject(), "WATCH AD: FREE $800", 20);
    // The label begins 12% in, at 36 of the button's 300 units, so its text is centred in the
    // space to the right of the status light.
    offerLabel->GetComponent<RectTransform>()->anchorMin = {0.12f, 0};

    const Vector2 summary{300, 72};
    // The two summaries hang below the offer in the same right-hand column. Their centres are 76
    // apart and each is 72 high, so 4 units stay between them; a taller summary needs the second
    // offset moved as well.
    GameObject* main = BuildWeaponSummary(ui, page, "MainWeaponButton", {1, 1}, {-155, -98}, summary, "MAIN");
    GameObject* sub = BuildWeaponSummary(ui, page, "SubWeaponButton", {1, 1}, {-155, -174}, summary, "SUB");
    main->GetComponent<Button>()->onClick.AddListener(menu, &MainMenu::ButtonMainWeapon);
    sub->GetComponent<Button>()->onClick.AddListener(menu, &MainMenu::ButtonSubWeapon);
    menu->mainWeaponUI = main;
    menu->subWeaponUI = sub;

    // The lower part of the column is measured from the page's bottom edge: Play covers 110 to
    // 190, Ranking and Exit 58 to 110, the popup 0 to 56. Ranking and Exit are 146 wide with a gap
    // of 8, together exactly as wide as Play.
    Button* play = ui.MakeButton("PlayButton", page, {1, 0}, {-155, 150}, {300, 80}, kPlay, menu,
                                 &MainMenu::OnClickPlay);
    ui.Label("Label", &play->gameObject(), "PLAY", 44);
    Button* ranking = ui.MakeButton("RankingButton", page, {1, 0}, {-232, 84}, {146, 52}, kPlate, menu,
                                    &MainMenu::Ranking);
    ui.Label("Label", &ranking->gameObject(), "RANKING", 20);
    Button* exit = ui.MakeButton("ExitButton", page, {1, 0}, {-78, 84}, {146, 52}, kDanger, menu,
                                 &MainMenu::ExitGame);
    ui.Label("Label", &exit->gameObject(), "EXIT", 20);
    BuildPopupAds(ui, page, menu);
}

// Lays the store links out in rows of eight, centred on the page: x runs from -525 to 525 in steps
// of 150. Button 9 is column 1, row 1, at x = -375 and y = 70 - 20 = 50. The index goes to
// LinkToGooglePlay, so the buttons must stay in the order of kOtherGames. Further rows go down by
// 80 with nothing to stop them at the page's lower edge, so a longer list needs the spacing
// checked.
void BuildMoreGamePage(MenuBuilder& ui, GameObject* page, MainMenu* menu) {
    constexpr int kColumns = 8;
    const int count = static_cast<int>(StoreLinks::kOtherGames.size());
    for (int i = 0; i < count; ++i) {
        const float x = -525 + 150 * static_cast<float>(i % kColumns);
        const float y = 150 - 80 * static_cast<float>(i / kColumns);
        Button* game = ui.MakeButton("Game" + std::to_string(i), page, {0.5f, 0.5f}, {x, y - 20}, {130, 62},
                                     kPlate, menu, &MainMenu::LinkToGooglePlay, i);
        ui.Label("Label", &game->gameObject(), "GAME " + std::to_string(i + 1), 20);
    }
}

void BuildRatePanel(MenuBuilder& ui, GameObject* canvas, MainMenu* menu) {
    auto [panel, box] = ui.MakeModal("RateGamePanel", canvas, {600, 300}, "ENJOYING BOXFIRE?");
    ui.Label("Message", box, "Rate it on the store and tell us what you think.", 22, TextAnchor::MiddleCenter,
             kMuted);
    struct Answer {
        const char* name;
        const char* caption;
        float x;
        Color color;
        void (MainMenu::*handler)();
    };
    // Buttons 170 wide at steps of 190 leave 20 between them, and the middle one sits on the box's
    // centre line.
    const Answer answers[] = {
        {"NeverButton", "NEVER", -190, kPlate, &MainMenu::NeverRateGame},
        {"LaterButton", "LATER", 0, kPlate, &MainMenu::LaterRateGame},
        {"RateButton", "RATE", 190, kPlay, &MainMenu::RateGame},
    };
    for (const Answer& a : answers) {
        Button* button = ui.MakeButton(a.name, box, {0.5f, 0}, {a.x, 55}, {170, 64}, a.color, menu,
                                       a.handler);
        ui.Label("Label", &button->gameObject(), a.caption, 24);
    }
    // Built hidden; the menu keeps the panel in rateGamePanel so that it can be shown later.
    panel->SetActive(false);
    menu->rateGamePanel = panel;
}

void BuildNamePanel(MenuBuilder& ui, GameObject* canvas, MainMenu* menu) {
    auto [panel, box] = ui.MakeModal("NamePlayerPanel", canvas, {600, 320}, "CHOOSE YOUR NAME");
    // The dialog's logic sits on the panel itself, and both of its buttons call this component and
    // not the menu, which only gets the panel.
    auto* creator = panel->AddComponent<CreatorPlayername>();

    GameObject* fieldObject = ui.Rect("InputField", box, {0.5f, 0.5f}, {0, 10}, {440, 70});
    ui.Paint(fieldObject, kGround);
    auto* field = fieldObject->AddComponent<InputField>();
    Text* typed = ui.Label("Text", fieldObject, "", 28, TextAnchor::MiddleLeft);
    typed->GetComponent<RectTransform>()->sizeDelta = {-30, 0};
    // The same inset and alignment as the typed text, so that what the player types appears where
    // the placeholder stood.
    Text* placeholder = ui.Label("Placeholder", fieldObject, "3 to 12 characters", 24, TextAnchor::MiddleLeft, kMuted);
    placeholder->GetComponent<RectTransform>()->sizeDelta = {-30, 0};
    field->textComponent = typed;
    field->placeholder = placeholder;
    field->characterLimit = 16; // long enough that a too-long name is seen and refused
    creator->inputField = field;

    Button* confirm = ui.MakeButton("ConfirmButton", box, {0.5f, 0}, {0, 55}, {220, 64}, kPlay, creator,
                                    &CreatorPlayername::OnSubmit);
    ui.Label("Label", &confirm->gameObject(), "OK", 26);
    Button* close = ui.MakeButton("CloseButton", box, {1, 1}, {-35, -35}, {48, 48}, kDanger, creator,
                                  &CreatorPlayername::OnCancel);
    // The cross covers the middle of the close button, so it must not take the taps meant for the
    // button.
    ui.Paint(ui.Rect("Icon", &close->gameObject(), {0.5f, 0.5f}, {0, 0}, {26, 26}), kText, SpriteShape::Cross)
        ->raycastTarget = false;
    menu->namePlayerPanel = panel;
}

} // namespace

void BuildMainMenuScene(Engine& engine, Scene&) {
    BuildCamera(engine);
    BuildSoundManager(engine);
    // Kept until the end, where the settings page needs it.
    ResolutionScaler* scaler = BuildSceneSettings(engine);

    // For runs that start here; the one made in "Logo" keeps its place otherwise.
    engine.CreateGameObject("AdManager")->AddComponent<AdManager>();
    GameObject* root = engine.CreateGameObject("MainMenu");
    MainMenu* menu = root->AddComponent<MainMenu>();

    GameObject* canvas = CreateScreenCanvas(engine);

    MenuBuilder ui(engine);
    ui.Paint(ui.Fill("Background", canvas), kGround, SpriteShape::None);
    BuildHeader(ui, canvas, menu);

    // The preview character stands on its own stage, seen through its camera's texture.
    GameObject* preview = engine.HasTemplate("MenuPreview") ? engine.Instantiate("MenuPreview") : nullptr;
    const Camera* eye = preview ? preview->GetComponentInChildren<Camera>() : nullptr;
    // The id stays 0 when the template, its camera or the camera's target texture is absent; the
    // pages are built all the same and get that 0 as their picture.
    const uint32_t previewTexture = eye && eye->targetTexture ? eye->targetTexture->id() : 0;
    // One set of looks serves the menu's weapon icons, the loadout page and the skin page, so the
    // same index picks the same weapon or skin in each of them.
    const ItemLooks& looks = ItemLooksOf(engine);
    menu->listIconGun = looks.gunIcons;

    GameObject* home = BuildPage(ui, canvas, "HomePage", "CHOOSE A MODE");
    BuildHomePage(ui, home, menu, previewTexture);
    menu->homePage = home;
    GameObject* loadout = BuildPage(ui, canvas, "LoadoutPage", "LOADOUT");
    BuildLoadoutPage(ui, loadout, menu, looks, previewTexture);
    menu->loadoutPage = loadout;
    GameObject* skins = BuildPage(ui, canvas, "SkinPage", "SKINS");
    BuildSkinPage(ui, skins, menu, looks, previewTexture);
    menu->skinPage = skins;
    GameObject* moreGames = BuildPage(ui, canvas, "MoreGamePage", "MORE GAMES");
    BuildMoreGamePage(ui, moreGames, menu);
    menu->moreGamePage = moreGames;
    GameObject* settings = BuildPage(ui, canvas, "SettingPage", "SETTINGS");
    menu->settingPage = settings;
    BuildTabs(ui, canvas, menu);
    // The control editor is created on the canvas after the tabs, not inside the settings page, so
    // that it can lie over the header, pages and tabs.
    BuildSettingsBody(ui, settings, BuildControlEditor(ui, canvas), scaler);

    // The dialogs follow the pages and tabs so that an open one covers them.
    BuildRatePanel(ui, canvas, menu);
    BuildNamePanel(ui, canvas, menu);

    // Last, so that while a fade runs it covers everything and takes the taps.
    Image* fade = ui.Paint(ui.Fill("Transition", canvas), Color::Black(), SpriteShape::None);
    // Off until a fade needs it: left on, this black full-screen image would hide the menu from
    // the start.
    fade->SetEnabled(false);
    menu->bgTranstation = fade;
}

} // namespace bf
