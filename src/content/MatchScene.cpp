#include "content/MatchScene.h"

#include <functional>
#include <string>

#include "content/MenuBuilder.h"
#include "content/SceneSettings.h"
#include "content/ScreenCanvas.h"
#include "content/SettingsBody.h"
#include "match/BloodScreen.h"
#include "match/EndGamePanel.h"
#include "match/GameManager.h"
#include "match/NotificationKill.h"
#include "match/UIPanel.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkView.h"
#include "platform/render/Light.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bf {

namespace {

using G = GameManager;

using menukit::MenuBuilder;

constexpr Color kPanel{0.08f, 0.10f, 0.16f, 0.92f};
constexpr Color kFeed{0, 0, 0, 0.45f};
constexpr Color kTeam1{0.30f, 0.55f, 1.0f, 1};
constexpr Color kTeam2{1.0f, 0.38f, 0.32f, 1};

// What a scene's controller is fixed to.
struct MatchSceneRow {
    G::ModeGame mode;
    G::StatusNetwork network;
    G::StatusGame start; // online scenes wait in Nothing until the room is joined
};
constexpr float kMaxTimeWaitingForPlayer = 20;

// A flat colour that lets touches through unless `catchesTouches`.
Image* Fill(MenuBuilder& ui, GameObject* go, Color color, bool catchesTouches = false) {
    Image* image = ui.Paint(go, color, SpriteShape::None);
    image->raycastTarget = catchesTouches;
    return image;
}

// A one-line label at an anchor point of its parent; it takes no touches.
Text* Write(MenuBuilder& ui, const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size,
            const std::string& text, int fontSize) {
    Text* label = ui.Label(name, parent, text, fontSize);
    auto* rt = label->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = at;
    rt->anchoredPosition = offset;
    rt->sizeDelta = size;
    label->raycastTarget = false;
    return label;
}

// A captioned button whose click runs `handler` on `owner`.
template <class Owner, class Handler>
Button* Press(MenuBuilder& ui, const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size,
              const std::string& caption, Owner* owner, Handler handler) {
    Button* button = ui.MakeButton(name, parent, at, offset, size, menukit::kPlate, owner, handler);
    ui.Label("Label", &button->gameObject(), caption, 24)->raycastTarget = false;
    return button;
}

// --- Templates ----------------------------------------------------------------------------

void RegisterBanner(Engine& engine, const char* name, const char* caption, Color color) {
    engine.RegisterTemplate(name, [&engine, caption, color](GameObject& root) {
        MenuBuilder ui(engine);
        auto* rt = root.AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.5f, 0.72f};
        rt->sizeDelta = {320, 64};
        Fill(ui, &root, {0, 0, 0, 0.5f});
        Write(ui, "Caption", &root, {0.5f, 0.5f}, {0, 0}, {320, 64}, caption, 34)->color = color;
    });
}

void RegisterFeedEntry(Engine& engine, const char* name, Color killerColor) {
    engine.RegisterTemplate(name, [&engine, killerColor](GameObject& root) {
        MenuBuilder ui(engine);
        auto* rt = root.AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {1, 1};
        rt->pivot = {1, 1};
        rt->sizeDelta = {400, 36};
        Fill(ui, &root, kFeed);
        auto* entry = root.AddComponent<NotificationKill>();
        entry->namePlayerKillText = Write(ui, "Killer", &root, {0, 0.5f}, {80, 0}, {150, 36}, "", 20);
        entry->namePlayerKillText->color = killerColor;
        entry->iconGun = Fill(ui, ui.Rect("Icon", &root, {0.5f, 0.5f}, {0, 0}, {64, 28}), Color::White());
        entry->namePlayerToBeKilledText = Write(ui, "Victim", &root, {1, 0.5f}, {-80, 0}, {150, 36}, "", 20);
    });
}

// --- HUD ----------------------------------------------------------------------------------

void BuildScores(MenuBuilder& ui, GameObject* canvas, G* match) {
    match->team1KillText = Write(ui, "Team1KillText", canvas, {0.5f, 1}, {-90, -40}, {80, 50}, "00", 36);
    match->team1KillText->color = kTeam1;
    match->team2KillText = Write(ui, "Team2KillText", canvas, {0.5f, 1}, {90, -40}, {80, 50}, "00", 36);
    match->team2KillText->color = kTeam2;
    struct Roster {
        const char* name;
        float x;
        Color color;
        Ref<GameObject> G::*field;
    };
    const Roster rosters[] = {{"ListTeam1UI", -260, kTeam1, &G::listTeam1UI}, {"ListTeam2UI", 260, kTeam2, &G::listTeam2UI}};
    for (const Roster& r : rosters) {
        GameObject* roster = ui.Rect(r.name, canvas, {0.5f, 1}, {r.x, -40}, {250, 40});
        for (int i = 0; i < 5; ++i) {
            GameObject* slot = ui.Rect("Slot" + std::to_string(i), roster, {0.5f, 0.5f},
                                   {-100.0f + 50.0f * static_cast<float>(i), 0}, {40, 40});
            Fill(ui, slot, menukit::kPlate);
            GameObject* filled = ui.Rect("Filled", slot, {0.5f, 0.5f}, {0, 0}, {32, 32});
            Fill(ui, filled, r.color);
            filled->SetActive(false);
        }
        match->*r.field = roster;
    }
}

void BuildBattleRoyaleGroup(MenuBuilder& ui, GameObject* canvas, G* match) {
    GameObject* group = ui.Rect("GroupUIBattleRoyale", canvas, {0, 1}, {140, -40}, {240, 60});
    match->groupUIBattleRoyale = group;
    match->aliveText = Write(ui, "AliveText", group, {0, 0.5f}, {60, 0}, {110, 50}, "0", 28);
    match->killedText = Write(ui, "KilledText", group, {1, 0.5f}, {-60, 0}, {110, 50}, "0", 28);
}

// The search line and clock; offline the controller hides them.
void BuildSearch(MenuBuilder& ui, GameObject* canvas, G* match) {
    GameObject* status = ui.Rect("StatusNetwork", canvas, {0.5f, 0.5f}, {0, 60}, {800, 60});
    match->statusNetworkText = Write(ui, "StatusNetworkText", status, {0.5f, 0.5f}, {0, 0}, {800, 60}, "", 30);
    GameObject* searching = ui.Rect("TimeSearchingForPlayer", canvas, {0.5f, 0.5f}, {0, 0}, {200, 50});
    match->timeSearchingForPlayer = searching;
    match->timeSearchingText = Write(ui, "TimeSearchingText", searching, {0.5f, 0.5f}, {0, 0}, {200, 50}, "00:00", 30);
}

// The settings body of the menu's page, with resume and exit below it.
GameObject* BuildSettingPanel(MenuBuilder& ui, GameObject* canvas, G* match, ResolutionScaler* scaler) {
    GameObject* panel = ui.Rect("PanelSetting", canvas, {0.5f, 0.5f}, {0, 0}, {1240, 600});
    Fill(ui, panel, kPanel, true);
    auto* shell = panel->AddComponent<UIPanel>();
    Write(ui, "Title", panel, {0.5f, 1}, {0, -35}, {1200, 60}, "PAUSED", 32);
    GameObject* body = ui.Rect("Body", panel, {0.5f, 1}, {0, -230}, {1200, 440});
    BuildSettingsBody(ui, body, BuildControlEditor(ui, canvas), scaler);
    Press(ui, "CloseButton", panel, {0.5f, 0}, {-130, 55}, {220, 70}, "RESUME", shell, &UIPanel::ClosePanel);
    Press(ui, "ExitButton", panel, {0.5f, 0}, {130, 55}, {220, 70}, "EXIT", match, &G::ExitGame);
    panel->SetActive(false);
    return panel;
}

// Inactive until the controller shows it, so that its Awake makes it EndGamePanel::Instance.
GameObject* BuildResultPanel(MenuBuilder& ui, GameObject* canvas, const char* name, bool survival, G* match) {
    GameObject* panel = ui.Rect(name, canvas, {0.5f, 0.5f}, {0, 0}, {640, 460});
    Fill(ui, panel, kPanel, true);
    panel->AddComponent<UIPanel>();
    auto* result = panel->AddComponent<EndGamePanel>();
    result->statusEndGameText = Write(ui, "StatusEndGameText", panel, {0.5f, 1}, {0, -50}, {600, 70}, "", 48);
    result->moneyText = Write(ui, "MoneyText", panel, {0.5f, 1}, {0, -130}, {600, 50}, "", 30);
    result->eloText = Write(ui, "EloText", panel, {0.5f, 1}, {0, -180}, {600, 50}, "", 30);
    if (survival) {
        result->timeText = Write(ui, "TimeText", panel, {0.5f, 1}, {0, -230}, {600, 40}, "", 26);
        result->zombieText = Write(ui, "ZombieText", panel, {0.5f, 1}, {-120, -280}, {200, 40}, "", 26);
        result->bossText = Write(ui, "BossText", panel, {0.5f, 1}, {120, -280}, {200, 40}, "", 26);
    }
    Button* triple = ui.MakeButton("TripleMoneyButton", panel, {0.5f, 0}, {-150, 70}, {260, 80}, menukit::kAccent,
                                   match, &G::OnClickWatchAdToWatchAdsX3Money);
    result->extraMoneyText = Write(ui, "ExtraMoneyText", &triple->gameObject(), {0.5f, 0.5f}, {0, 0}, {260, 80}, "", 28);
    Press(ui, "ExitButton", panel, {0.5f, 0}, {150, 70}, {260, 80}, "EXIT", match, &G::ExitGame);
    panel->SetActive(false);
    return panel;
}

void BuildHud(MenuBuilder& ui, G* match, ResolutionScaler* scaler) {
    GameObject* canvas = CreateScreenCanvas(ui.engine());
    match->canvas = canvas->GetComponent<Canvas>();
    match->canvas->sortingOrder = 2;
    match->timeGameplayText = Write(ui, "TimeGameplayText", canvas, {0.5f, 1}, {0, -40}, {140, 50}, "00:00", 34);
    if (match->modeGame == G::ModeGame::Deathmatch)
        BuildScores(ui, canvas, match);
    if (match->modeGame == G::ModeGame::BattleRoyale)
        BuildBattleRoyaleGroup(ui, canvas, match);
    BuildSearch(ui, canvas, match);

    GameObject* feed = ui.Rect("ListNotificationKill", canvas, {1, 1}, {-220, -140}, {400, 300});
    feed->GetComponent<RectTransform>()->pivot = {0.5f, 1};
    match->listNotificationKill = feed;

    GameObject* blood = ui.Fill("BloodScreen", canvas);
    Fill(ui, blood, {1, 0, 0, 0}); // no touches: a player under fire still steers and fires
    match->bloodScreen = blood->AddComponent<BloodScreen>();

    Button* pause = ui.MakeButton("SettingButton", canvas, {1, 1}, {-50, -40}, {70, 60}, menukit::kPlate, match,
                                  &G::PanelSetting);
    ui.Paint(ui.Rect("Icon", &pause->gameObject(), {0.5f, 0.5f}, {0, 0}, {30, 30}), menukit::kText, SpriteShape::Pause)
        ->raycastTarget = false;
    match->panelSetting = BuildSettingPanel(ui, canvas, match, scaler);
    match->endGameDeathmatch = BuildResultPanel(ui, canvas, "EndGameDeathmatch", false, match);
    match->endGameBattleRoyale = BuildResultPanel(ui, canvas, "EndGameBattleRoyale", false, match);
    match->endGameLevelMode = BuildResultPanel(ui, canvas, "EndGameLevelMode", false, match);
    match->endGameSurvivalMode = BuildResultPanel(ui, canvas, "EndGameSurvivalMode", true, match);
}

void BuildSpawnMap(MenuBuilder& ui, G* match) {
    GameObject* canvas = CreateScreenCanvas(ui.engine());
    canvas->SetName("CanvasSpawnPosition");
    match->canvasSpawnPosition = canvas->GetComponent<Canvas>();
    GameObject* select = ui.Fill("CanvasSelectSpawnPosition", canvas);
    match->canvasSelectSpawnPosition = select;
    match->timeCountdownText = Write(ui, "TimeCountdownText", select, {0.5f, 1}, {0, -60}, {200, 60}, "", 40);
}

// Above the HUD (2) and the spawn map (10 from the start of a battle royale).
void BuildTransition(MenuBuilder& ui, G* match) {
    GameObject* canvas = CreateScreenCanvas(ui.engine());
    canvas->SetName("TransitionCanvas");
    canvas->GetComponent<Canvas>()->sortingOrder = 30;
    GameObject* fade = ui.Fill("BgTranstation", canvas);
    match->bgTranstation = Fill(ui, fade, Color::Black());
    match->bgTranstation->SetEnabled(false);
}

void BuildMatchScene(Engine& engine, const MatchSceneRow& row) {
    GameObject* root = engine.CreateGameObject("GameManager");
    root->AddComponent<NetworkView>()->SetSceneViewId(kGameManagerViewId);
    auto* match = root->AddComponent<GameManager>();
    match->modeGame = row.mode;
    match->statusNetwork = row.network;
    match->statusGame = row.start;
    match->maxTimeWaitingForPlayer = kMaxTimeWaitingForPlayer;
    match->killNormalUI = "KillNormalUI";
    match->killHeadshotUI = "KillHeadshotUI";
    match->notificationTeam1UI = "NotificationTeam1UI";
    match->notificationTeam2UI = "NotificationTeam2UI";

    GameObject* sun = engine.CreateGameObject("Directional Light");
    sun->transform().SetEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->shadows = true;
    match->mainDirectionalLight = light;

    MenuBuilder ui(engine);
    BuildHud(ui, match, BuildSceneSettings(engine));
    if (row.mode == G::ModeGame::BattleRoyale)
        BuildSpawnMap(ui, match);
    BuildTransition(ui, match);
}

} // namespace

void BuildOfflineGameplayScene(Engine& engine, Scene&) {
    BuildMatchScene(engine, {G::ModeGame::Level, G::StatusNetwork::Offline, G::StatusGame::Playing});
}

void BuildBattleRoyaleScene(Engine& engine, Scene&) {
    BuildMatchScene(engine, {G::ModeGame::BattleRoyale, G::StatusNetwork::Online, G::StatusGame::Nothing});
}

void BuildDeathmatchScene(Engine& engine, Scene&) {
    BuildMatchScene(engine, {G::ModeGame::Deathmatch, G::StatusNetwork::Online, G::StatusGame::Nothing});
}

void RegisterMatchTemplates(Engine& engine) {
    RegisterBanner(engine, "KillNormalUI", "KILL", Color::White());
    RegisterBanner(engine, "KillHeadshotUI", "HEADSHOT", {1, 0.8f, 0.2f, 1});
    RegisterFeedEntry(engine, "NotificationTeam1UI", kTeam1);
    RegisterFeedEntry(engine, "NotificationTeam2UI", kTeam2);
}

} // namespace bf
