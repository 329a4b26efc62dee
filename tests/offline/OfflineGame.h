#pragma once
// The real "OfflineGameplay" scene started from a stored "OfflineMode" and "Level", with
// the enemies it spawns read from the scene and killed through the weapons' hit rule.
#include <string>
#include <vector>

#include "../match/MatchScene.h"
#include "match/MatchNetworkManager.h"
#include "offline/Enemy.h"
#include "platform/physics/Rigidbody.h"

namespace bf::test {

struct OfflineGame : MatchScene {
    G& Start(const std::string& mode, int level) {
        store.SetString("OfflineMode", mode);
        store.SetInt("Level", level);
        return Open("OfflineGameplay");
    }
    // As Start, after the menu's start has written a fresh profile (the guns' stats among
    // it), as a player comes to a level.
    G& StartFromMenu(const std::string& mode, int level) {
        Named();
        MenuScene::Open();
        return Start(mode, level);
    }
    MatchNetworkManager& rooms() { return *MatchNetworkManager::Instance; }

    std::vector<Enemy*> Enemies(bool alive = true) {
        std::vector<Enemy*> found;
        for (Enemy* e : engine->FindObjectsOfType<Enemy>())
            if (!alive || !e->isDeath)
                found.push_back(e);
        return found;
    }
    int CountType(bool boss) {
        int n = 0;
        for (Enemy* e : Enemies(false))
            n += e->IsBoss() == boss;
        return n;
    }
    // Kills one live zombie (or boss) through the hit rule, waiting up to `patience`
    // seconds for one to spawn; false when none came.
    bool Kill(bool boss = false, float patience = 10) {
        for (float waited = 0; waited <= patience; waited += 0.1f) {
            for (Enemy* e : Enemies())
                if (e->IsBoss() == boss && e->maxTimeAttack > 0) { // past its first frame
                    e->HandleHit(e->hp + 1);
                    engine->StepFrames(1);
                    return true;
                }
            engine->StepSeconds(0.1f, 1.0f / 30);
        }
        return false;
    }
    // Stops the level's waves and removes its enemies, keeping the map, its navigation
    // mesh, the mission and the local player. With `keepTemplates` later waves (a
    // portal's) can still spawn.
    void StopWaves(bool keepTemplates = false) {
        G& g = match();
        g.StopAllCoroutines();
        if (!keepTemplates) {
            g.listZombie.clear();
            g.listBoss.clear();
        }
        for (Enemy* e : Enemies(false))
            engine->DestroyImmediate(&e->gameObject());
        engine->StepFrames(1);
    }
    // Puts a character (or any body) at `at` for the next physics step.
    static void Teleport(Component& c, Vector3 at) {
        c.transform().SetPosition(at);
        if (auto* body = c.GetComponent<Rigidbody>())
            body->MovePosition(at);
    }
    // A template placed at `at`, after its first frame.
    Enemy* Place(const std::string& name, Vector3 at) {
        GameObject* go = engine->Instantiate(name, at, Quat::identity);
        engine->StepFrames(1);
        return go->GetComponent<Enemy>();
    }
};

} // namespace bf::test
