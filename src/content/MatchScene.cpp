#include "content/MatchScene.h"

#include <functional>
#include <string>

#include "content/ScreenCanvas.h"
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

constexpr Color kPanel{0.08f, 0.10f, 0.16f, 0.92f};
constexpr Color kPlate{0.18f, 0.23f, 0.34f, 1};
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

// A rect at an anchor point of its parent (0..1 each axis), moved by `offset`.
GameObject* Box(Engine& engine, const std::string& name, GameObject* parent, Vector2 at, Vector2 offset,
                Vector2 size) {
    GameObject* go = engine.CreateGameObject(name, &parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = at;
    rt->anchoredPosition = offset;
    rt->sizeDelta = size;
    return go;
}

// A colour that lets touches through unless `catchesTouches`.
Image* Fill(GameObject* go, Color color, bool catchesTouches = false) {
    auto* image = go->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = catchesTouches;
    return image;
}

Text* Write(Engine& engine, const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size,
            const std::string& text, int fontSize) {
    auto* label = Box(engine, name, parent, at, offset, size)->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->fontStyle = FontStyle::Bold;
    label->alignment = TextAnchor::MiddleCenter;
    label->horizontalOverflow = HorizontalWrapMode::Overflow;
    label->raycastTarget = false;
    return label;
}

Button* Press(Engine& engine, const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size,
              const std::string& caption, const Object* owner, std::function<void()> onClick) {
    GameObject* go = Box(engine, name, parent, at, offset, size);
    Fill(go, kPlate, true)->sprite = Sprite::Shape(SpriteShape::RoundedRect);
    auto* button = go->AddComponent<Button>();
    button->onClick.AddListener(owner, std::move(onClick));
    Write(engine, "Label", go, {0.5f, 0.5f}, {0, 0}, size, caption, 24);
    return button;
}

// --- Templates ----------------------------------------------------------------------------

void RegisterBanner(Engine& engine, const char* name, const char* caption, Color color) {
    engine.RegisterTemplate(name, [&engine, caption, color](GameObject& root) {
        auto* rt = root.AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.5f, 0.72f};
        rt->sizeDelta = {320, 64};
        Fill(&root, {0, 0, 0, 0.5f});
        Write(engine, "Caption", &root, {0.5f, 0.5f}, {0, 0}, {320, 64}, caption, 34)->color = color;
    });
}

void RegisterFeedEntry(Engine& engine, const char* name, Color killerColor) {
    engine.RegisterTemplate(name, [&engine, killerColor](GameObject& root) {
        auto* rt = root.AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {1, 1};
        rt->pivot = {1, 1};
        rt->sizeDelta = {400, 36};
        Fill(&root, kFeed);
        auto* entry = root.AddComponent<NotificationKill>();
        entry->namePlayerKillText = Write(engine, "Killer", &root, {0, 0.5f}, {80, 0}, {150, 36}, "", 20);
        entry->namePlayerKillText->color = killerColor;
        entry->iconGun = Fill(Box(engine, "Icon", &root, {0.5f, 0.5f}, {0, 0}, {64, 28}), Color::White());
        entry->namePlayerToBeKilledText = Write(engine, "Victim", &root, {1, 0.5f}, {-80, 0}, {150, 36}, "", 20);
    });
}

// --- HUD ----------------------------------------------------------------------------------

void BuildScores(Engine& engine, GameObject* canvas, G* match) {
    match->team1KillText = Write(engine, "Team1KillText", canvas, {0.5f, 1}, {-90, -40}, {80, 50}, "00", 36);
    match->team1KillText->color = kTeam1;
    match->team2KillText = Write(engine, "Team2KillText", canvas, {0.5f, 1}, {90, -40}, {80, 50}, "00", 36);
    match->team2KillText->color = kTeam2;
    struct Roster {
        const char* name;
        float x;
        Color color;
        Ref<GameObject> G::*field;
    };
    const Roster rosters[] = {{"ListTeam1UI", -260, kTeam1, &G::listTeam1UI}, {"ListTeam2UI", 260, kTeam2, &G::listTeam2UI}};
    for (const Roster& r : rosters) {
        GameObject* roster = Box(engine, r.name, canvas, {0.5f, 1}, {r.x, -40}, {250, 40});
        for (int i = 0; i < 5; ++i) {
            GameObject* slot = Box(engine, "Slot" + std::to_string(i), roster, {0.5f, 0.5f},
                                   {-100.0f + 50.0f * static_cast<float>(i), 0}, {40, 40});
            Fill(slot, kPlate);
            GameObject* filled = Box(engine, "Filled", slot, {0.5f, 0.5f}, {0, 0}, {32, 32});
            Fill(filled, r.color);
            filled->SetActive(false);
        }
        match->*r.field = roster;
    }
}

void BuildSearch(Engine& engine, GameObject* canvas, G* match) {
    GameObject* group = Box(engine, "GroupUIBattleRoyale", canvas, {0, 1}, {140, -40}, {240, 60});
    match->groupUIBattleRoyale = group;
    match->aliveText = Write(engine, "AliveText", group, {0, 0.5f}, {60, 0}, {110, 50}, "0", 28);
    match->killedText = Write(engine, "KilledText", group, {1, 0.5f}, {-60, 0}, {110, 50}, "0", 28);
    GameObject* status = Box(engine, "StatusNetwork", canvas, {0.5f, 0.5f}, {0, 60}, {800, 60});
    match->statusNetworkText = Write(engine, "StatusNetworkText", status, {0.5f, 0.5f}, {0, 0}, {800, 60}, "", 30);
    GameObject* searching = Box(engine, "TimeSearchingForPlayer", canvas, {0.5f, 0.5f}, {0, 0}, {200, 50});
    match->timeSearchingForPlayer = searching;
    match->timeSearchingText = Write(engine, "TimeSearchingText", searching, {0.5f, 0.5f}, {0, 0}, {200, 50}, "00:00", 30);
}

GameObject* BuildSettingPanel(Engine& engine, GameObject* canvas, G* match) {
    GameObject* panel = Box(engine, "PanelSetting", canvas, {0.5f, 0.5f}, {0, 0}, {560, 320});
    Fill(panel, kPanel, true);
    auto* shell = panel->AddComponent<UIPanel>();
    Write(engine, "Title", panel, {0.5f, 1}, {0, -40}, {560, 60}, "PAUSED", 32);
    Press(engine, "CloseButton", panel, {0.5f, 0}, {-130, 70}, {220, 70}, "RESUME", shell, [shell] { shell->ClosePanel(); });
    Press(engine, "ExitButton", panel, {0.5f, 0}, {130, 70}, {220, 70}, "EXIT", match, [match] { match->ExitGame(); });
    panel->SetActive(false);
    return panel;
}

// Inactive until the controller shows it, so that its Awake makes it EndGamePanel::Instance.
GameObject* BuildResultPanel(Engine& engine, GameObject* canvas, const char* name, bool survival, G* match) {
    GameObject* panel = Box(engine, name, canvas, {0.5f, 0.5f}, {0, 0}, {640, 460});
    Fill(panel, kPanel, true);
    panel->AddComponent<UIPanel>();
    auto* result = panel->AddComponent<EndGamePanel>();
    result->statusEndGameText = Write(engine, "StatusEndGameText", panel, {0.5f, 1}, {0, -50}, {600, 70}, "", 48);
    result->moneyText = Write(engine, "MoneyText", panel, {0.5f, 1}, {0, -130}, {600, 50}, "", 30);
    result->eloText = Write(engine, "EloText", panel, {0.5f, 1}, {0, -180}, {600, 50}, "", 30);
    if (survival) {
        result->timeText = Write(engine, "TimeText", panel, {0.5f, 1}, {0, -230}, {600, 40}, "", 26);
        result->zombieText = Write(engine, "ZombieText", panel, {0.5f, 1}, {-120, -280}, {200, 40}, "", 26);
        result->bossText = Write(engine, "BossText", panel, {0.5f, 1}, {120, -280}, {200, 40}, "", 26);
    }
    Button* triple = Press(engine, "TripleMoneyButton", panel, {0.5f, 0}, {-150, 70}, {260, 80}, "", match,
                           [match] { match->OnClickWatchAdToWatchAdsX3Money(); });
    result->extraMoneyText = Write(engine, "ExtraMoneyText", &triple->gameObject(), {0.5f, 0.5f}, {0, 0}, {260, 80}, "", 28);
    Press(engine, "ExitButton", panel, {0.5f, 0}, {150, 70}, {260, 80}, "EXIT", match, [match] { match->ExitGame(); });
    panel->SetActive(false);
    return panel;
}

void BuildHud(Engine& engine, G* match) {
    GameObject* canvas = CreateScreenCanvas(engine);
    match->canvas = canvas->GetComponent<Canvas>();
    match->canvas->sortingOrder = 2;
    match->timeGameplayText = Write(engine, "TimeGameplayText", canvas, {0.5f, 1}, {0, -40}, {140, 50}, "00:00", 34);
    BuildScores(engine, canvas, match);
    BuildSearch(engine, canvas, match);

    GameObject* feed = Box(engine, "ListNotificationKill", canvas, {1, 1}, {-220, -140}, {400, 300});
    feed->GetComponent<RectTransform>()->pivot = {0.5f, 1};
    match->listNotificationKill = feed;

    GameObject* blood = engine.CreateGameObject("BloodScreen", &canvas->transform());
    blood->AddComponent<RectTransform>()->Stretch();
    Fill(blood, {1, 0, 0, 0}); // no touches: a player under fire still steers and fires
    match->bloodScreen = blood->AddComponent<BloodScreen>();

    Press(engine, "SettingButton", canvas, {1, 1}, {-50, -40}, {70, 60}, "II", match, [match] { match->PanelSetting(); });
    match->panelSetting = BuildSettingPanel(engine, canvas, match);
    match->endGameDeathmatch = BuildResultPanel(engine, canvas, "EndGameDeathmatch", false, match);
    match->endGameBattleRoyale = BuildResultPanel(engine, canvas, "EndGameBattleRoyale", false, match);
    match->endGameLevelMode = BuildResultPanel(engine, canvas, "EndGameLevelMode", false, match);
    match->endGameSurvivalMode = BuildResultPanel(engine, canvas, "EndGameSurvivalMode", true, match);
}

void BuildSpawnMap(Engine& engine, G* match) {
    GameObject* canvas = CreateScreenCanvas(engine);
    canvas->SetName("CanvasSpawnPosition");
    match->canvasSpawnPosition = canvas->GetComponent<Canvas>();
    GameObject* select = engine.CreateGameObject("CanvasSelectSpawnPosition", &canvas->transform());
    select->AddComponent<RectTransform>()->Stretch();
    match->canvasSelectSpawnPosition = select;
    match->timeCountdownText = Write(engine, "TimeCountdownText", select, {0.5f, 1}, {0, -60}, {200, 60}, "", 40);
}

// Above the HUD (2) and the spawn map (10 from the start of a battle royale).
void BuildTransition(Engine& engine, G* match) {
    GameObject* canvas = CreateScreenCanvas(engine);
    canvas->SetName("TransitionCanvas");
    canvas->GetComponent<Canvas>()->sortingOrder = 30;
    GameObject* fade = engine.CreateGameObject("BgTranstation", &canvas->transform());
    fade->AddComponent<RectTransform>()->Stretch();
    match->bgTranstation = Fill(fade, Color::Black());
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

    BuildHud(engine, match);
    if (row.mode == G::ModeGame::BattleRoyale)
        BuildSpawnMap(engine, match);
    BuildTransition(engine, match);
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
