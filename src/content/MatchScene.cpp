#include "content/MatchScene.h"

#include "ads/AdManager.h"
#include "content/ContentLibrary.h"
#include "content/Island.h"
#include "content/ItemLooks.h"
#include "content/MapScene.h"
#include "content/MatchHud.h"
#include "content/OfflineRoot.h"
#include "content/MenuBuilder.h"
#include "content/SceneSettings.h"
#include "content/ScreenCanvas.h"
#include "content/SoundTemplates.h"
#include "content/SpawnMap.h"
#include "match/GameManager.h"
#include "match/ListSpawnPosition.h"
#include "match/MatchNetworkManager.h"
#include "match/SpawnZombie.h"
#include "network/ConnectAndJoinRandomRoom.h"
#include "network/NetworkTemplates.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/net/NetworkView.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DesktopControls.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"

namespace bf {

namespace {

using G = GameManager;

// What a scene's controller is fixed to.
struct MatchSceneRow {
    G::ModeGame mode;
    G::StatusNetwork network;
    G::StatusGame start; // online scenes wait in Nothing until the room is joined
};
constexpr float kMaxTimeWaitingForPlayer = 10;

// The gameplay camera: a physical camera whose horizontal angle follows the sensor
// width the aim sets, with a 50 mm lens: 87° at width 95 (hip), 102° at 125 (running),
// 44° at 40 (aiming). The sensor height is never changed.
// It starts from the character code's "MainCamera" template, the follow component the
// local character hands its anchors to.
Camera* BuildCamera(Engine& engine) {
    GameObject* go = engine.HasTemplate("MainCamera") ? engine.Instantiate("MainCamera") : engine.CreateGameObject("");
    go->SetName("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition({0, 12, -18});
    go->transform().SetEulerAngles({28, 0, 0});
    auto* camera = go->AddComponent<Camera>();
    camera->usePhysicalProperties = true;
    camera->gateFit = GateFit::Horizontal;
    camera->focalLength = 50;
    camera->sensorSize = {95, 53.4f};
    camera->farClipPlane = 1000;
    go->AddComponent<AudioListener>();
    return camera;
}

// Keyboard, mouse and pad play the HUD's own controls.
void BuildDesktopControls(GameObject* canvas, G* match) {
    auto* keys = canvas->AddComponent<DesktopControls>();
    keys->moveStick = match->joystickMovement;
    keys->lookStick = match->joystickRoateCamera;
    keys->fireStick = match->fireButton;
    auto go = [](auto* component) { return Ref<GameObject>(component ? &component->gameObject() : nullptr); };
    keys->aim.targets = {go(match->aimButton.Get())};
    keys->run.targets = {go(match->runButton.Get())};
    keys->jump.targets = {go(match->jumpButton.Get())};
    keys->reload.targets = {go(match->reloadButton.Get())};
    keys->weapon1.targets = {go(match->weapon1.Get())};
    keys->weapon2.targets = {go(match->weapon2.Get())};
    keys->pickup.targets = {go(match->weaponPickup1.Get()), go(match->weaponPickup2.Get())};
    auto child = [](GameObject* parent, const char* name) {
        Transform* found = parent ? parent->transform().Find(name) : nullptr;
        return Ref<GameObject>(found ? &found->gameObject() : nullptr);
    };
    keys->pause.targets = {child(canvas, "SettingButton"), child(match->panelSetting.Get(), "CloseButton")};
}

G* BuildMatchScene(Engine& engine, const MatchSceneRow& row) {
    // For runs that start here; the one made in "Logo" keeps its place otherwise.
    engine.CreateGameObject("AdManager")->AddComponent<AdManager>();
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
    for (int id = 0; id < WeaponCatalogue::kWeaponCount; ++id)
        match->listGunItem.push_back(NetworkTemplates::Of(engine).GunItemTemplate(id));
    match->listIconGun = ItemLooksOf(engine).gunIcons;

    if (row.network == G::StatusNetwork::Online)
        engine.CreateGameObject("ConnectAndJoinRandomRoom")->AddComponent<ConnectAndJoinRandomRoom>();
    GameObject* rooms = engine.CreateGameObject("MatchNetworkManager");
    rooms->AddComponent<NetworkView>()->SetSceneViewId(kMatchNetworkManagerViewId);
    auto* manager = rooms->AddComponent<MatchNetworkManager>();
    manager->playerGO = "Player";
    manager->botGO = "Bot";
    manager->forceField = "ForceField";
    manager->informationPlayer = "InformationPlayer";
    // The battle royale is played on the island, built here: no map scene is loaded.
    const ContentLibrary& library = ContentLibrary::Shared();
    const MapData* islandData = row.mode == G::ModeGame::BattleRoyale ? library.FindMap(kIslandMap) : nullptr;
    if (GameObject* island = islandData ? BuildIsland(engine, library) : nullptr) {
        auto list = [island](const char* name) {
            Transform* found = island->transform().Find(name);
            return Ref<GameObject>(found ? &found->gameObject() : nullptr);
        };
        manager->listSpawnPlayer = list("listSpawnPlayer");
        manager->listSpawnWeapon = list("listSpawnWeapon");
    }

    match->mainCamera = BuildCamera(engine);
    GameObject* sun = engine.CreateGameObject("Directional Light");
    sun->transform().SetEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->shadows = true;
    match->mainDirectionalLight = light;
    BuildSoundManager(engine);

    menukit::MenuBuilder ui(engine);
    GameObject* hud = BuildMatchHud(ui, match, BuildSceneSettings(engine));
    BuildDesktopControls(hud, match);
    if (row.mode == G::ModeGame::BattleRoyale) {
        GameObject* area = BuildSpawnSelection(ui, match);
        const Transform* points = manager->listSpawnPlayer ? &manager->listSpawnPlayer->transform() : nullptr;
        GameObject* spawns = islandData ? BuildSpawnMap(ui, area, library, *islandData, points)
                                        : ui.Fill("ListSpawnPosition", area);
        spawns->AddComponent<NetworkView>()->SetSceneViewId(kListSpawnPositionViewId);
        auto* map = spawns->AddComponent<ListSpawnPosition>();
        map->playerColor = kSpawnPlayerColor;
        map->enemyColor = kSpawnEnemyColor;
    }

    // Above the HUD (2) and the spawn map (10 from the start of a battle royale).
    GameObject* fade = CreateScreenCanvas(engine);
    fade->SetName("TransitionCanvas");
    fade->GetComponent<Canvas>()->sortingOrder = 30;
    GameObject* black = ui.Fill("BgTranstation", fade);
    match->bgTranstation = ui.Paint(black, Color::Black(), SpriteShape::None);
    match->bgTranstation->raycastTarget = false;
    match->bgTranstation->SetEnabled(false);
    return match;
}

} // namespace

// The offline map roots by map id, hidden until the setup shows the one of the level,
// with a SpawnZombie on each spawner and the offline module's mission components; and the
// enemy templates the waves draw from.
void BuildOfflineGameplayScene(Engine& engine, Scene&) {
    G* match = BuildMatchScene(engine, {G::ModeGame::Level, G::StatusNetwork::Offline, G::StatusGame::Playing});
    for (int id = 0; id < kArenaCount; ++id) {
        GameObject* root = BuildOfflineRoot(engine, ContentLibrary::Shared(), id);
        if (root) {
            root->SetActive(false);
            Transform* spawners = root->transform().childCount() > 2 ? root->transform().GetChild(2) : nullptr;
            for (int i = 0; spawners && i < spawners->childCount(); ++i)
                spawners->GetChild(i)->gameObject().AddComponent<SpawnZombie>();
            AttachOfflineRootComponents(engine, *root);
        }
        match->listMap.emplace_back(root);
    }
    match->listZombie = {"Zombie1", "Zombie2", "Zombie3"};
    for (int i = 1; i <= 7; ++i)
        match->listBoss.push_back("Boss" + std::to_string(i));
}

void BuildBattleRoyaleScene(Engine& engine, Scene&) {
    BuildMatchScene(engine, {G::ModeGame::BattleRoyale, G::StatusNetwork::Online, G::StatusGame::Nothing});
}

void BuildDeathmatchScene(Engine& engine, Scene&) {
    BuildMatchScene(engine, {G::ModeGame::Deathmatch, G::StatusNetwork::Online, G::StatusGame::Nothing});
}

} // namespace bf
