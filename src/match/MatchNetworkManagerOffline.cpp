// MatchNetworkManager: the offline start. The stored "OfflineMode" and "Level" choose the
// map, the mission and the enemy budget; the values land in GameManager.
#include <algorithm>
#include <string>

#include "match/GameManager.h"
#include "match/MatchNetworkManager.h"
#include "match/SpawnZombie.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "profile/Prefs.h"

namespace bf {

namespace {

constexpr int kSurvivalMap = 6;

// Both overloads return null for a null parent or an index out of range, and Show and TextAt
// accept null in turn. Nested lookups such as Child(Child(hud, 1), 0) therefore need no checks
// between steps: a node the scene lacks is skipped.
Transform* Child(Transform* t, int i) { return t && i >= 0 && i < t->childCount() ? t->GetChild(i) : nullptr; }
Transform* Child(GameObject* go, int i) { return Child(go ? &go->transform() : nullptr, i); }
void Show(Transform* t, bool on) {
    if (t)
        t->gameObject().SetActive(on);
}
Text* TextAt(Transform* t) { return t ? t->gameObject().GetComponent<Text>() : nullptr; }

// A counter group: child 0's child 1 is the current value, child 1's child 1 the maximum.
void Bind(Transform* group, Ref<Text>& current, Ref<Text>& maximum, int value, int max) {
    // The references are fields of GameManager, so they now point at the counters of the chosen
    // mission. A missing label leaves its field null.
    current = TextAt(Child(Child(group, 0), 1));
    maximum = TextAt(Child(Child(group, 1), 1));
    if (current)
        current->text = GameManager::Counter(value);
    if (maximum)
        maximum->text = GameManager::Counter(max);
}

// Children 0..k of `group` shown, the others hidden.
void ShowFirst(Transform* group, int k) {
    // k is the last index shown, not a count: k = 2 shows children 0, 1 and 2.
    for (int i = 0; group && i < group->childCount(); ++i)
        Show(group->GetChild(i), i <= k);
}

} // namespace

void MatchNetworkManager::StartOffline() {
    GameManager* match = GameManager::Instance;
    Transform* hud = match->offlineUI ? &match->offlineUI->transform() : nullptr;
    if (Prefs::Get(key::OfflineMode) == "Level") {
        // The stored level counts from 0. Level 9 is labelled 10, loads map 9 % 7 = 2 (scene
        // "Map3") and plays type 9 % 4 = 1, a rescue.
        const int level = GameManager::OfflineLevel();
        Show(Child(hud, 1), true);
        Show(Child(hud, 2), false);
        match->levelOffline = level;
        if (Text* label = TextAt(Child(Child(Child(hud, 1), 0), 0)))
            label->text = std::to_string(level + 1);
        CreateMapDeathmatch(level % 7);
        // The root is found through idMap, so the map is chosen before this call and before the
        // mission handler, which reads the same root.
        ShowMapRoot();
        HandleCreateMapOffline(level % 4);
    } else {
        Show(Child(hud, 1), false);
        Show(Child(hud, 2), true);
        CreateMapDeathmatch(kSurvivalMap);
        ShowMapRoot();
        HandleCreateMapForSurvival();
    }
    // Both handlers set maxZombieInAWave, so the first wave can only be created after one of them
    // has run.
    match->CreateMultiZombie(match->maxZombieInAWave);
    StartCoroutine(SpawnLocalPlayer());
}

GameObject* MatchNetworkManager::MapRoot() const {
    GameManager* match = GameManager::Instance;
    // An idMap outside listMap gives null. The handlers pass that on to Child, and the mission
    // then goes without the map's objects.
    if (!match || idMap < 0 || idMap >= static_cast<int>(match->listMap.size()))
        return nullptr;
    return match->listMap[static_cast<size_t>(idMap)];
}

void MatchNetworkManager::ShowMapRoot() {
    if (GameObject* root = MapRoot()) {
        root->SetActive(true);
        StartCoroutine(RefreshMapRoot(root));
    }
}

Coroutine MatchNetworkManager::RefreshMapRoot(Ref<GameObject> root) {
    co_await WaitForSeconds{4.0f};
    // The root is tested again after each wait, because it may have been destroyed while the
    // coroutine slept.
    if (!root)
        co_return;
    root->SetActive(false);
    co_await WaitForEndOfFrame{};
    if (root)
        root->SetActive(true);
}

void MatchNetworkManager::HandleCreateMapOffline(int type) {
    using T = GameManager::TypeOffline;
    GameManager* match = GameManager::Instance;
    const int level = match->levelOffline;
    Transform* hud = match->offlineUI ? &match->offlineUI->transform() : nullptr;
    // The bosses take turns by level: with three in the list, level 7 picks index 1. The empty
    // check also keeps the modulo from dividing by zero.
    if (!match->listBoss.empty())
        match->countIDBoss = level % static_cast<int>(match->listBoss.size());
    Show(Child(hud, 1), true);
    // All mission panels go off before one comes on. Types 0 to 3 use HUD children 3 to 6; child 7
    // belongs to survival.
    for (int i = 2; i <= 7; ++i)
        Show(Child(hud, i), false);
    Show(Child(hud, type + 3), true);

    // Level 0 has 15 zombies and, through the lower bound, 1 boss; level 10 has 45 zombies and 45
    // / 20 = 2 bosses.
    match->maxZombie = level * 3 + 15;
    match->maxBoss = std::max(1, match->maxZombie / 20);

    GameObject* root = MapRoot();
    Transform* protect = Child(root, 0);
    Transform* captives = Child(root, 1);
    Transform* spawners = Child(root, 2);
    Show(protect, type == 2);
    Show(captives, type == 1);
    // The last portal index, not the count: 0 below level 10, 1 below level 20, then 2. Type 3
    // uses it twice, for maxPortal and for the spawners it turns into portals, and the two must
    // agree.
    const int portals = std::min(level / 10, 2);
    switch (type) {
    case 0: match->typeOffline = T::KillAll; break;
    case 1: {
        match->typeOffline = T::Rescue;
        // One more captive every seven levels, six at most. Level 17 gives k = 2, so children 0 to
        // 2 are shown and maxRescue is 3.
        const int k = std::min(level / 7, 5);
        ShowFirst(captives, k);
        match->maxRescue = k + 1;
        break;
    }
    case 2: {
        match->typeOffline = T::Protect;
        // Level 10 gives k = 1 and two objects to protect; from level 14 on there are three.
        const int k = std::min(level / 7, 2);
        ShowFirst(protect, k);
        for (int i = 0; i <= k; ++i)
            if (Transform* object = Child(protect, i))
                match->listProtectObject.emplace_back(&object->gameObject());
        // Children 0 to 2 of this panel stand for the protected objects, so as many are shown as
        // there are objects. Its zombie and boss counters are children 5 and 4.
        Transform* panel = Child(hud, 5);
        for (int i = 0; i <= 2; ++i)
            Show(Child(panel, i), i <= k);
        break;
    }
    default:
        match->typeOffline = T::Destroy;
        match->maxPortal = portals + 1;
        break;
    }
    // Every spawner starts hidden, so those the loops below don't pick stay out of the mission.
    for (int i = 0; spawners && i < spawners->childCount(); ++i)
        Show(spawners->GetChild(i), false);

    // The total becomes exactly three waves. Since level * 3 + 15 divides by 3, a wave has level +
    // 5 zombies and nothing is lost: level 4 gives 27 in waves of 9.
    match->maxZombieInAWave = match->maxZombie / 3;
    match->maxZombie = 3 * match->maxZombieInAWave;

    // The counters are bound only now because Bind writes the maxima at once, and these must be
    // final.
    if (type == 0 || type == 2) {
        Transform* panel = Child(hud, type + 3);
        const int bosses = type == 0 ? 1 : 4, zombies = type == 0 ? 2 : 5;
        Bind(Child(panel, zombies), match->zombieKilledText, match->maxZombieKilledText, match->zombieKilled,
             match->maxZombie);
        Bind(Child(panel, bosses), match->bossKilledText, match->maxBossKilledText, match->bossKilled, match->maxBoss);
    } else if (type == 1) {
        Bind(Child(Child(hud, 4), 1), match->rescuePortalText, match->maxRescuePortalText, match->countRescue,
             match->maxRescue);
    } else {
        Bind(Child(Child(hud, 6), 1), match->rescuePortalText, match->maxRescuePortalText, match->portalKilled,
             match->maxPortal);
    }

    for (int i = 0; i < 3; ++i) {
        Transform* spawner = Child(spawners, i);
        SpawnZombie* spawn = spawner ? spawner->gameObject().GetComponent<SpawnZombie>() : nullptr;
        if (!spawn)
            continue;
        // SpawnZombie divides by maxSize to draw its bar, so a full bar stands for one wave.
        spawn->maxSize = static_cast<float>(match->maxZombieInAWave);
        match->listSpawnZombie.emplace_back(spawn);
        Show(spawner, true);
        Show(Child(spawner, 1), false);
        if (Transform* point = Child(spawner, 2))
            match->listPositionSpawn.emplace_back(&point->gameObject());
    }
    // This must follow the loop above, which shows the zombie marker and hides the portal (child
    // 1). The first portals + 1 spawners are switched the other way round.
    if (type == 3)
        for (int i = 0; i <= portals; ++i) {
            Transform* spawner = Child(spawners, i);
            Show(spawner, true);
            Show(Child(spawner, 1), true);
            Show(Child(spawner, 0), false);
            if (Transform* portal = Child(spawner, 1))
                match->listPortal.emplace_back(&portal->gameObject());
        }
}

void MatchNetworkManager::HandleCreateMapForSurvival() {
    GameManager* match = GameManager::Instance;
    Transform* hud = match->offlineUI ? &match->offlineUI->transform() : nullptr;
    Show(Child(hud, 1), false);
    Show(Child(hud, 2), true);
    for (int i = 3; i <= 6; ++i)
        Show(Child(hud, i), false);
    Show(Child(hud, 7), true);

    // The wave grows by 5 each time: currentWave 1 gives 15 zombies. It is added to maxZombie, not
    // assigned, so the counter's maximum is a running total.
    match->maxZombieInAWave = match->currentWave * 5 + 10;
    match->maxZombie += match->maxZombieInAWave;
    match->maxBossInAWave = 1;
    match->maxBoss = 1;
    match->typeOffline = GameManager::TypeOffline::Survival;
    match->countIDBoss = 0;

    GameObject* root = MapRoot();
    // Children 0 and 1 hold the objects to protect and the captives, which survival doesn't use.
    Show(Child(root, 0), false);
    Show(Child(root, 1), false);
    Transform* spawners = Child(root, 2);
    for (int i = 0; spawners && i < spawners->childCount(); ++i)
        Show(spawners->GetChild(i), false);

    Transform* counters = Child(hud, 7);
    Bind(Child(counters, 2), match->zombieKilledText, match->maxZombieKilledText, match->zombieKilled,
         match->maxZombie);
    Bind(Child(counters, 1), match->bossKilledText, match->maxBossKilledText, match->bossKilled, match->maxBoss);

    for (int i = 0; spawners && i < spawners->childCount(); ++i) {
        Transform* spawner = spawners->GetChild(i);
        if (SpawnZombie* spawn = spawner->gameObject().GetComponent<SpawnZombie>()) {
            // With 1 of 1 spawned, UpdateUI would compute an empty bar. The values are written
            // before the spawner is shown.
            spawn->maxSize = 1;
            spawn->zombieSpawned = 1;
        }
        Show(spawner, true);
        Show(Child(spawner, 1), false);
        if (Transform* point = Child(spawner, 2))
            match->listPositionSpawn.emplace_back(&point->gameObject());
    }
}

} // namespace bf
