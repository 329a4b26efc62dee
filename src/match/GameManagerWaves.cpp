// GameManager: the zombies of the offline modes, their spawning and their waves.
#include <algorithm>
#include <cstdio>

#include "match/GameManager.h"
#include "match/MatchEnemy.h"
#include "match/SpawnZombie.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "profile/Prefs.h"

namespace bf {

namespace {
// The next index of a cursor over a list of `size`, wrapping to 0.
int Advance(int cursor, size_t size) { return size == 0 ? 0 : (cursor + 1) % static_cast<int>(size); }

// A null label is skipped, so callers need no check of their own for a text that is not there.
void Write(Text* text, int value) {
    if (text)
        text->text = GameManager::Counter(value);
}
} // namespace

// A stored level outside 0 to kMaxOfflineLevel is pulled to the nearer end, so the result needs no
// further range check.
int GameManager::OfflineLevel() { return std::clamp(Prefs::Get(key::Level), 0, kMaxOfflineLevel); }

// Pads to two digits: 7 gives "07", while 123 stays "123". The longest int takes 11 characters and
// the terminator, so 16 bytes are enough.
std::string GameManager::Counter(int value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", value);
    return digits;
}

void GameManager::CreateMultiZombie(int size) { StartCoroutine(HandleCreateZombie(size)); }

// No wait comes before the first zombie and one second before each later one, so 15 zombies take
// 14 seconds of waiting. A size of 0 or less creates nothing.
Coroutine GameManager::HandleCreateZombie(int size) {
    for (int i = 0; i < size; ++i) {
        if (i > 0)
            co_await WaitForSeconds{1.0f};
        if (typeOffline == TypeOffline::Survival)
            CreateZombieSurvivalMode();
        else
            CreateZombieLevelMode();
    }
}

// Creates `name` at spawn point `index`; null when the template or the point is missing.
static GameObject* CreateEnemy(Engine& engine, const std::string& name, const std::vector<Ref<GameObject>>& points,
                               int index) {
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    if (index < 0 || index >= static_cast<int>(points.size()) || !points[static_cast<size_t>(index)])
        return nullptr;
    if (!engine.HasTemplate(name))
        return nullptr;
    Transform& at = points[static_cast<size_t>(index)]->transform();
    return engine.Instantiate(name, at.position(), at.rotation());
}

void GameManager::CreateZombieLevelMode() {
    if (listZombie.empty() || listPositionSpawn.empty())
        return;
    GameObject* zombie = CreateEnemy(engine(), listZombie[static_cast<size_t>(countIDZombie) % listZombie.size()],
                                     listPositionSpawn, countIDSpawn);
    countZombieSpawnToSpawnBoss += 1;
    if (!listProtectObject.empty()) {
        GameObject* object = listProtectObject[static_cast<size_t>(countIDProtectObject) % listProtectObject.size()];
        // The target cursor below moves on even when no enemy took the object, so the objects are
        // handed out in strict rotation.
        if (MatchEnemy* enemy = zombie ? zombie->GetComponent<MatchEnemy>() : nullptr)
            enemy->protectObject = object;
        countIDProtectObject = Advance(countIDProtectObject, listProtectObject.size());
    }
    countIDZombie = Advance(countIDZombie, listZombie.size());
    // listSpawnZombie is read with the same index as listPositionSpawn, so this must run before
    // countIDSpawn moves on below.
    if (countIDSpawn < static_cast<int>(listSpawnZombie.size()))
        if (SpawnZombie* spawner = listSpawnZombie[static_cast<size_t>(countIDSpawn)]) {
            spawner->zombieSpawned += 1;
            spawner->UpdateUI();
        }
    countIDSpawn = Advance(countIDSpawn, listPositionSpawn.size());
    // Spaces the bosses evenly among the zombies: with maxZombie 30 and maxBoss 2 one is due after
    // 30 / 3 = 10 zombies, until two have come. countIDSpawn has already advanced, so the boss
    // takes the next point, and the zombie after it uses that same point.
    if (countBossSpawn != maxBoss && countZombieSpawnToSpawnBoss >= maxZombie / (maxBoss + 1) && !listBoss.empty()) {
        CreateEnemy(engine(), listBoss[static_cast<size_t>(countIDBoss) % listBoss.size()], listPositionSpawn,
                    countIDSpawn);
        countIDBoss = Advance(countIDBoss, listBoss.size());
        countZombieSpawnToSpawnBoss = 0;
        countBossSpawn += 1;
    }
}

void GameManager::CreateZombieSurvivalMode() {
    if (listZombie.empty() || listPositionSpawn.empty())
        return;
    CreateEnemy(engine(), listZombie[static_cast<size_t>(countIDZombie) % listZombie.size()], listPositionSpawn,
                countIDSpawn);
    countZombieSpawnToSpawnBoss += 1;
    countIDZombie = Advance(countIDZombie, listZombie.size());
    countIDSpawn = Advance(countIDSpawn, listPositionSpawn.size());
    // The same spacing, but measured within one wave: 15 zombies and 1 boss give 15 / 2 = 7, so
    // the boss follows the seventh zombie. HandleWave zeroes both counters for each new wave.
    if (countBossSpawn != maxBossInAWave && countZombieSpawnToSpawnBoss >= maxZombieInAWave / (maxBossInAWave + 1) &&
        !listBoss.empty()) {
        CreateEnemy(engine(), listBoss[static_cast<size_t>(countIDBoss) % listBoss.size()], listPositionSpawn,
                    countIDSpawn);
        countIDBoss = Advance(countIDBoss, listBoss.size());
        countZombieSpawnToSpawnBoss = 0;
        countBossSpawn += 1;
    }
}

void GameManager::HandleWave() {
    if (typeOffline == TypeOffline::Survival) {
        // The share is taken of the running total, not of the wave: at a total of 15, 12 kills
        // open the next wave while the last zombies may still be alive.
        if (zombieKilled >= maxZombie * 80 / 100)
            currentWave += 1;
        // tempCurrentWave holds the last wave launched, which keeps repeated calls from launching
        // it again.
        if (currentWave == tempCurrentWave)
            return;
        // Wave 1 brings 15 zombies and wave 2 brings 20. The boss count comes from the new total,
        // so maxZombie must grow first: a total of 35 gives 1 boss, 60 gives 3, and 80 or more
        // gives the cap of 4.
        maxZombieInAWave = 5 * currentWave + 10;
        maxZombie += maxZombieInAWave;
        maxBossInAWave = std::clamp(maxZombie / 20, 1, 4);
        maxBoss += maxBossInAWave;
        Write(maxZombieKilledText, maxZombie);
        Write(maxBossKilledText, maxBoss);
        countZombieSpawnToSpawnBoss = 0;
        countBossSpawn = 0;
        CreateMultiZombie(maxZombieInAWave);
        tempCurrentWave = currentWave;
        return;
    }
    // The other modes launch waves 2 and 3 here. With 10 zombies a wave, wave 2 opens at 8 kills
    // and wave 3 at 10 + 6 = 16. The tests run in order, so a single call at 16 kills can open
    // both.
    if (currentWave == 1 && zombieKilled >= maxZombieInAWave * 80 / 100) {
        currentWave = 2;
        CreateMultiZombie(maxZombieInAWave);
    }
    if (currentWave == 2 && zombieKilled >= maxZombieInAWave + maxZombieInAWave * 60 / 100) {
        currentWave = 3;
        CreateMultiZombie(maxZombieInAWave);
    }
}

} // namespace bf
