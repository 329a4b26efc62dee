#include "content/MainMenuScene.h"

#include <string>

#include "content/ScreenCanvas.h"
#include "menu/CreatorPlayername.h"
#include "menu/MainMenu.h"
#include "menu/SoundManager.h"
#include "menu/StoreLinks.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bf {

namespace {

// The menu's colours: a dark blue ground, lighter plates, a warm accent for what is
// selected and for Play.
constexpr Color kGround{0.07f, 0.09f, 0.15f, 1};
constexpr Color kBar{0.11f, 0.14f, 0.22f, 1};
constexpr Color kPlate{0.18f, 0.23f, 0.34f, 1};
constexpr Color kAccent{1.0f, 0.66f, 0.16f, 1};
constexpr Color kPlay{0.26f, 0.74f, 0.38f, 1};
constexpr Color kDanger{0.86f, 0.30f, 0.28f, 1};
constexpr Color kText{0.95f, 0.96f, 1.0f, 1};
constexpr Color kMuted{0.62f, 0.68f, 0.80f, 1};
constexpr Color kDim{0, 0, 0, 0.65f};

// Builds the menu's widgets: every element is a rect centred on an anchor point of its
// parent (`at`, 0..1 on each axis) and moved by `offset` canvas units, or one that fills
// its parent.
class MenuBuilder {
public:
    explicit MenuBuilder(Engine& engine) : engine_(engine) {}

    GameObject* Rect(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size) {
        GameObject* go = engine_.CreateGameObject(name, &parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = at;
        rt->anchoredPosition = offset;
        rt->sizeDelta = size;
        return go;
    }
    GameObject* Fill(const std::string& name, GameObject* parent) {
        GameObject* go = engine_.CreateGameObject(name, &parent->transform());
        go->AddComponent<RectTransform>()->Stretch();
        return go;
    }
    Image* Paint(GameObject* go, Color color, SpriteShape shape = SpriteShape::RoundedRect) {
        auto* image = go->AddComponent<Image>();
        image->color = color;
        if (shape != SpriteShape::None)
            image->sprite = Sprite::Shape(shape);
        return image;
    }
    Text* Label(const std::string& name, GameObject* parent, const std::string& text, int size,
                TextAnchor alignment = TextAnchor::MiddleCenter, Color color = kText) {
        auto* label = Fill(name, parent)->AddComponent<Text>();
        label->text = text;
        label->fontSize = size;
        label->fontStyle = FontStyle::Bold;
        label->alignment = alignment;
        label->color = color;
        label->horizontalOverflow = HorizontalWrapMode::Overflow;
        return label;
    }
    // A painted button whose click runs `handler` on `owner` (with `bound` arguments).
    template <class Owner, class Handler, class... Bound>
    Button* MakeButton(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size,
                       Color color, Owner* owner, Handler handler, Bound... bound) {
        GameObject* go = Rect(name, parent, at, offset, size);
        Paint(go, color);
        auto* button = go->AddComponent<Button>();
        button->onClick.AddListener(owner, handler, bound...);
        return button;
    }
    // A button whose child 0 is its selected marker (an accent frame, hidden until
    // marked) and child 1 its caption.
    template <class Owner, class Handler, class... Bound>
    Button* Marked(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size,
                   const std::string& caption, int captionSize, Owner* owner, Handler handler, Bound... bound) {
        Button* button = MakeButton(name, parent, at, offset, size, kPlate, owner, handler, bound...);
        GameObject* marker = Fill("Selected", &button->gameObject());
        Paint(marker, kAccent, SpriteShape::RoundedRect)->raycastTarget = false;
        marker->SetActive(false);
        Label("Label", &button->gameObject(), caption, captionSize);
        return button;
    }
    // A full-screen dimmer with a centred box: the frame of a modal panel.
    struct Modal {
        GameObject* panel;
        GameObject* box;
    };
    Modal MakeModal(const std::string& name, GameObject* parent, Vector2 boxSize, const std::string& title) {
        GameObject* panel = Fill(name, parent);
        Paint(panel, kDim, SpriteShape::None); // catches the taps meant for what lies below
        GameObject* box = Rect("Box", panel, {0.5f, 0.5f}, {0, 0}, boxSize);
        Paint(box, kBar);
        Text* heading = Label("Title", box, title, 30);
        auto* rt = heading->GetComponent<RectTransform>();
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        rt->sizeDelta = {0, 70};
        return {panel, box};
    }

private:
    Engine& engine_;
};

void BuildCamera(Engine& engine) {
    GameObject* go = engine.CreateGameObject("Main Camera");
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = kGround;
    go->AddComponent<AudioListener>();
}

void BuildSound(Engine& engine) {
    GameObject* go = engine.CreateGameObject("SoundManager");
    go->AddComponent<AudioSource>()->playOnAwake = false;
    go->AddComponent<SoundManager>();
}

void BuildHeader(MenuBuilder& ui, GameObject* canvas, MainMenu* menu) {
    GameObject* header = ui.Rect("Header", canvas, {0.5f, 1}, {0, -45}, {1280, 90});
    header->GetComponent<RectTransform>()->anchorMin = {0, 1};
    header->GetComponent<RectTransform>()->anchorMax = {1, 1};
    header->GetComponent<RectTransform>()->sizeDelta = {0, 90};
    ui.Paint(header, kBar, SpriteShape::None);

    Button* name = ui.MakeButton("NameButton", header, {0, 0.5f}, {170, 0}, {300, 64}, kPlate, menu,
                                 &MainMenu::PanelNamePlayer);
    menu->namePlayerText = ui.Label("NamePlayerText", &name->gameObject(), "", 26);
    menu->eloText = ui.Label("EloText", ui.Rect("Elo", header, {0, 0.5f}, {430, 0}, {180, 64}), "", 24,
                             TextAnchor::MiddleLeft, kAccent);

    struct Plate {
        const char* name;
        float x;
        Color icon;
        Ref<Text> MainMenu::*field;
    };
    const Plate plates[] = {
        {"Money", -420, kAccent, &MainMenu::moneyText},
        {"Gem", -170, {0.45f, 0.80f, 1.0f, 1}, &MainMenu::gemText},
    };
    for (const Plate& p : plates) {
        GameObject* plate = ui.Rect(p.name, header, {1, 0.5f}, {p.x, 0}, {220, 56});
        ui.Paint(plate, kPlate);
        ui.Paint(ui.Rect("Icon", plate, {0, 0.5f}, {30, 0}, {36, 36}), p.icon, SpriteShape::Circle);
        Text* value = ui.Label(std::string(p.name) + "Text", plate, "", 26, TextAnchor::MiddleRight);
        value->GetComponent<RectTransform>()->sizeDelta = {-30, 0};
        menu->*p.field = value;
    }
}

void BuildTabs(MenuBuilder& ui, GameObject* canvas, MainMenu* menu) {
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
        Button* tab = ui.Marked(t.name, tabs, {0.1f + 0.2f * static_cast<float>(i), 0.5f}, {0, 0},
                                    {220, 70}, t.caption, 24, menu, t.handler);
        menu->*t.android = &tab->gameObject();
        menu->*t.ios = &tab->gameObject();
    }
}

// The area between the header and the tabs, with a title at its top.
GameObject* BuildPage(MenuBuilder& ui, GameObject* canvas, const std::string& name, const std::string& title) {
    GameObject* page = ui.Fill(name, canvas);
    auto* rt = page->GetComponent<RectTransform>();
    rt->anchoredPosition = {0, 5};
    rt->sizeDelta = {-40, -210};
    Text* heading = ui.Label("Title", page, title, 34, TextAnchor::UpperLeft, kMuted);
    heading->GetComponent<RectTransform>()->sizeDelta = {-20, -20};
    return page;
}

void BuildHomePage(MenuBuilder& ui, GameObject* page, MainMenu* menu) {
    struct Mode {
        const char* name;
        const char* caption;
        const char* hint;
        Ref<GameObject> MainMenu::*field;
    };
    const Mode modes[] = {
        {"BattleRoyaleButton", "BATTLE ROYALE", "10 players, one zone", &MainMenu::battleRoyaleButton},
        {"DeathmatchButton", "DEATHMATCH", "5 vs 5, first to 30", &MainMenu::deathmatchButton},
        {"LevelButton", "", "missions", &MainMenu::levelButton},
        {"SurvivalButton", "SURVIVAL", "endless waves", &MainMenu::survivalButton},
    };
    // The level button's caption is the next mission, written by the menu.
    for (int i = 0; i < 4; ++i) {
        const Mode& m = modes[i];
        Button* button = ui.Marked(m.name, page, {0.5f, 0.5f}, {-465 + 310 * static_cast<float>(i), 40},
                                       {280, 240}, m.caption, 28, menu, &MainMenu::ButtonModeGame, i);
        // The marker frames the plate: a slightly larger accent under a plate-coloured inlay.
        GameObject* inlay = ui.Rect("Inlay", ChildAt(&button->gameObject(), 0), {0.5f, 0.5f},
                                    {0, 0}, {264, 224});
        ui.Paint(inlay, kPlate)->raycastTarget = false;
        Text* hint = ui.Label("Hint", &button->gameObject(), m.hint, 20, TextAnchor::LowerCenter, kMuted);
        hint->GetComponent<RectTransform>()->sizeDelta = {0, -40};
        menu->*m.field = &button->gameObject();
    }
    Button* play = ui.MakeButton("PlayButton", page, {0.5f, 0}, {0, 70}, {360, 100}, kPlay, menu,
                                 &MainMenu::OnClickPlay);
    ui.Label("Label", &play->gameObject(), "PLAY", 44);
    Button* ranking = ui.MakeButton("RankingButton", page, {0, 0}, {110, 70}, {180, 70}, kPlate, menu,
                                    &MainMenu::Ranking);
    ui.Label("Label", &ranking->gameObject(), "RANKING", 22);
    Button* exit = ui.MakeButton("ExitButton", page, {1, 0}, {-110, 70}, {180, 70}, kDanger, menu,
                                 &MainMenu::ExitGame);
    ui.Label("Label", &exit->gameObject(), "EXIT", 22);
}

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
    panel->SetActive(false);
    menu->rateGamePanel = panel;
}

void BuildNamePanel(MenuBuilder& ui, GameObject* canvas, MainMenu* menu) {
    auto [panel, box] = ui.MakeModal("NamePlayerPanel", canvas, {600, 320}, "CHOOSE YOUR NAME");
    auto* creator = panel->AddComponent<CreatorPlayername>();

    GameObject* fieldObject = ui.Rect("InputField", box, {0.5f, 0.5f}, {0, 10}, {440, 70});
    ui.Paint(fieldObject, kGround);
    auto* field = fieldObject->AddComponent<InputField>();
    Text* typed = ui.Label("Text", fieldObject, "", 28, TextAnchor::MiddleLeft);
    typed->GetComponent<RectTransform>()->sizeDelta = {-30, 0};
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
    ui.Paint(ui.Rect("Icon", &close->gameObject(), {0.5f, 0.5f}, {0, 0}, {26, 26}), kText, SpriteShape::Cross)
        ->raycastTarget = false;
    menu->namePlayerPanel = panel;
}

} // namespace

void BuildMainMenuScene(Engine& engine, Scene&) {
    BuildCamera(engine);
    BuildSound(engine);

    GameObject* root = engine.CreateGameObject("MainMenu");
    MainMenu* menu = root->AddComponent<MainMenu>();

    GameObject* canvas = CreateScreenCanvas(engine);

    MenuBuilder ui(engine);
    ui.Paint(ui.Fill("Background", canvas), kGround, SpriteShape::None);
    BuildHeader(ui, canvas, menu);

    GameObject* home = BuildPage(ui, canvas, "HomePage", "CHOOSE A MODE");
    BuildHomePage(ui, home, menu);
    menu->homePage = home;
    menu->loadoutPage = BuildPage(ui, canvas, "LoadoutPage", "LOADOUT");
    menu->skinPage = BuildPage(ui, canvas, "SkinPage", "SKINS");
    GameObject* moreGames = BuildPage(ui, canvas, "MoreGamePage", "MORE GAMES");
    BuildMoreGamePage(ui, moreGames, menu);
    menu->moreGamePage = moreGames;
    menu->settingPage = BuildPage(ui, canvas, "SettingPage", "SETTINGS");
    BuildTabs(ui, canvas, menu);

    BuildRatePanel(ui, canvas, menu);
    BuildNamePanel(ui, canvas, menu);

    // Last, so that while a fade runs it covers everything and takes the taps.
    Image* fade = ui.Paint(ui.Fill("Transition", canvas), Color::Black(), SpriteShape::None);
    fade->SetEnabled(false);
    menu->bgTranstation = fade;
}

} // namespace bf
