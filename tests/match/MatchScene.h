#pragma once
// A real gameplay scene on a fresh profile, headless, with stand-ins for the parts the
// match controller reaches through its bases (characters, identity records, the spawn
// map, the room setup, the ads), which later issues build for real.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "match/EndGamePanel.h"
#include "match/GameManager.h"
#include "match/ListSpawnPosition.h"
#include "character/EnemyAttacker.h"
#include "match/MatchAds.h"
#include "match/MatchCharacter.h"
#include "match/MatchIdentity.h"
#include "match/MatchNetworkManager.h"
#include "match/MatchRoomSetup.h"
#include "match/MatchSpawnMap.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/net/NetworkClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "menu/MenuScene.h"

namespace bf::test {

using G = GameManager;

class StandInCharacter : public MatchCharacter {};

// Takes the two calls at once on this peer, as the real record does for itself.
class StandInIdentity : public MatchIdentity {
public:
    void SetIsBot_RPC(bool value) override { isBot = value; }
    void SetIDSpawnPosition_RPC(int position) override { idSpawnPosition = position; }
};

class StandInSpawnMap : public MatchSpawnMap {
public:
    int count = 10;
    Ref<MatchIdentity> local;
    std::vector<int> chosen, forBots;
    int SpawnPositionCount() const override { return count; }
    MatchIdentity* LocalIdentity() const override { return local; }
    void ButtonSpawnPosition(int position) override {
        chosen.push_back(position);
        if (local && local->idSpawnPosition < 0)
            local->idSpawnPosition = position;
    }
    void ButtonSpawnPositionForBot(int position) override { forBots.push_back(position); }

    // Takes the place of the scene's own spawn map.
    static StandInSpawnMap* ReplaceIn(Engine& engine) {
        if (ListSpawnPosition* real = engine.FindObjectOfType<ListSpawnPosition>(true))
            engine.DestroyImmediate(real);
        return engine.CreateGameObject("ListSpawnPosition")->AddComponent<StandInSpawnMap>();
    }
};

class StandInRoomSetup : public MatchRoomSetup {
public:
    struct Spawn {
        Vector3 position;
        int team;
        bool bot;
    };
    int countPlayer = 0, countIDForBot = 1000, idMap = 0;
    std::vector<Spawn> spawns;
    std::vector<int> deathmatchBots; // the type of each SpawnBotDeathmatch call
    std::vector<Ref<GameObject>> points;
    int CountPlayer() const override { return countPlayer; }
    int TakeBotId() override { return countIDForBot++; }
    std::string IdentityTemplate() const override { return "StandInIdentity"; }
    Transform* SpawnPoint(int index) const override {
        return index >= 0 && index < static_cast<int>(points.size()) && points[static_cast<size_t>(index)]
                   ? &points[static_cast<size_t>(index)]->transform()
                   : nullptr;
    }
    int MapId() const override { return idMap; }
    void SpawnBot(Vector3 p, Quaternion, int team) override { spawns.push_back({p, team, true}); }
    void SpawnPlayer(Vector3 p, Quaternion, int team) override { spawns.push_back({p, team, false}); }
    void SpawnBotDeathmatch(int type) override { deathmatchBots.push_back(type); }
    void SpawnPlayerDeathmatch(int) override {} // no deathmatch respawn in these scenes

    // Takes the place of the scene's own room setup.
    static StandInRoomSetup* ReplaceIn(Engine& engine) {
        if (GameObject* real = engine.Find("MatchNetworkManager"))
            engine.DestroyImmediate(real);
        return engine.CreateGameObject("MatchNetworkManager")->AddComponent<StandInRoomSetup>();
    }
};

class StandInAds : public MatchAds {
public:
    bool canShowRewarded = true;
    std::vector<std::string> calls;
    void Awake() override {
        Instance = this;
        MenuAds::Instance = this;
    }
    void RequestBannerAd() override { calls.push_back("RequestBannerAd"); }
    void ShowAppOpenAd() override { calls.push_back("ShowAppOpenAd"); }
    void DestroyBanner() override { calls.push_back("DestroyBanner"); }
    void RequestInterstitial() override { calls.push_back("RequestInterstitial"); }
    void RequestRewardedVideo() override { calls.push_back("RequestRewardedVideo"); }
    void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
    bool ShowRewardedVideo() override {
        calls.push_back("ShowRewardedVideo");
        return canShowRewarded;
    }
};

// At, TextOf, Active and Tap work as on the menu.
// The networked template StandInRoomSetup names for identity records.
inline void RegisterStandInIdentity(Engine& engine) {
    engine.RegisterTemplate("StandInIdentity", [](GameObject& root) {
        root.AddComponent<NetworkView>();
        root.AddComponent<StandInIdentity>();
    });
}

struct MatchScene : MenuScene {
    MatchScene() { RegisterStandInIdentity(*engine); }

    // Loads the scene as the menu does and runs its first frame.
    G& Open(const std::string& scene) {
        engine->LoadScene(scene);
        engine->StepFrames(2);
        return *G::Instance;
    }
    G& match() { return *G::Instance; }
    // Takes the offline mission out of an opened "OfflineGameplay": the waves and the local
    // spawn sequence stop, the enemies go, the map root is hidden and the map scene unloaded.
    // What is left is a bare stage for tests that bring their own floor and characters.
    void ClearOfflineMission() {
        G& g = match();
        g.StopAllCoroutines();
        g.listZombie.clear();
        g.listBoss.clear();
        if (MatchNetworkManager* rooms = MatchNetworkManager::Instance) {
            rooms->StopAllCoroutines();
            engine->UnloadScene("Map" + std::to_string(rooms->idMap + 1));
        }
        for (const Ref<GameObject>& root : g.listMap)
            if (root)
                root->SetActive(false);
        for (EnemyAttacker* enemy : engine->FindObjectsOfType<EnemyAttacker>())
            engine->DestroyImmediate(&enemy->gameObject());
        // Two frames: the unload lands, and fixed steps keep the phase they had after Open.
        engine->StepFrames(2);
    }

    bool Interactable(const std::string& path) {
        GameObject* go = At(path);
        Button* button = go ? go->GetComponent<Button>() : nullptr;
        return button && button->interactable();
    }

    // A character of `team` in the scene, as the character code registers them.
    StandInCharacter* AddCharacter(int team, bool dead = false, const std::string& name = "Character") {
        StandInCharacter* c = engine->CreateGameObject(name)->AddComponent<StandInCharacter>();
        c->idTeam = team;
        c->isDeath = dead;
        return c;
    }
    StandInIdentity* AddIdentity(int id, bool bot, int position = -1) {
        auto* r = engine->CreateGameObject("Identity")->AddComponent<StandInIdentity>();
        r->idPlayer = id;
        r->isBot = bot;
        r->idSpawnPosition = position;
        return r;
    }
    // Kept across scene loads, as the advertising controller is.
    StandInAds* AddAds() {
        GameObject* go = engine->CreateGameObject("Ads");
        engine->DontDestroyOnLoad(go);
        return go->AddComponent<StandInAds>();
    }
    // A room of this client alone, as master, without a server.
    void JoinLocalRoom() {
        auto* client = engine->Get<NetworkClient>();
        client->SetOfflineMode(true);
        RoomOptions options;
        options.maxPlayers = 10;
        client->CreateRoom("", options);
        engine->StepFrames(1);
        ASSERT_TRUE(client->inRoom());
    }
    // Runs the end of the match from the current counters.
    void End() {
        match().statusGame = G::StatusGame::End;
        engine->StepFrames(2);
    }
    static Vector2 Centre(Component* widget) {
        return widget->GetComponent<RectTransform>()->worldRect().center();
    }
    static float Radius(Component* widget) {
        Vector2 size = widget->GetComponent<RectTransform>()->worldRect().size();
        return std::min(size.x, size.y) / 2;
    }
    // Holds `stick` at (h, v), each -1..1, with finger `finger`.
    void Hold(Joystick* stick, float h, float v, int finger = 1) {
        auto& events = *engine->Get<EventSystem>();
        const Vector2 c = Centre(stick);
        if (!stick->isPressed())
            events.PointerDown(finger, c);
        events.PointerMove(finger, c + Vector2(h, v) * Radius(stick));
    }
    void Release(Joystick* stick, int finger = 1) {
        engine->Get<EventSystem>()->PointerUp(finger, Centre(stick));
    }
    void PressKey(KeyCode key) {
        engine->Get<InputSystem>()->KeyDown(key);
        engine->StepFrames(1);
        engine->Get<InputSystem>()->KeyUp(key);
    }
};

} // namespace bf::test
