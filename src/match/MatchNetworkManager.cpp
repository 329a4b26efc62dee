/*
 * Brings the map and the characters into a match. In a deathmatch CreateMapDeathmatch loads the
 * map scene and sets isCreateMapDone, which SpawnLocalPlayer waits for before it looks up the team
 * spawn lists, picks a team and spawns the player. Bots use the same lists, so none can be added
 * until that lookup is done. Players and bots both end in SpawnCharacter, which chooses between a
 * networked and a local object.
 */
#include "match/MatchNetworkManager.h"

#include <spdlog/spdlog.h>

#include "match/GameManager.h"
#include "match/MatchCharacter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/net/NetworkClient.h"
#include "platform/ui/Text.h"

namespace bf {

void MatchNetworkManager::Start() {
    GameManager* match = GameManager::Instance;
    if (!match)
        return;
    if (match->modeGame == GameManager::ModeGame::BattleRoyale) {
        // Every peer draws them; only the master's are laid out.
        CreateListIDWeaponSpawn(kGroundGuns);
        CreateListIDSpawn(kGroundGuns);
    }
    if (match->statusNetwork == GameManager::StatusNetwork::Offline)
        StartOffline();
}

void MatchNetworkManager::CreateMapDeathmatch(int id) {
    // The first call decides the map, and later ones leave both idMap and the scene as they are.
    if (isCreateMapDone)
        return;
    idMap = id;
    // Ids count from 0 and scene names from 1, so id 0 loads "Map1".
    const std::string scene = "Map" + std::to_string(id + 1);
    if (engine().HasScene(scene))
        engine().LoadScene(scene, LoadSceneMode::Additive);
    else
        spdlog::warn("match: no map scene '{}' is built into the game; playing without a map", scene);
    // Set even when the scene is missing, or SpawnLocalPlayer would wait forever.
    isCreateMapDone = true;
}

Coroutine MatchNetworkManager::SpawnLocalPlayer() {
    co_await WaitForSeconds{0.5f};
    co_await WaitUntil{[this] { return isCreateMapDone; }};
    GameManager* match = GameManager::Instance;
    if (match) {
        if (match->timeSearchingForPlayer)
            match->timeSearchingForPlayer->SetActive(false);
        if (match->statusNetworkText && match->statusNetworkText->transform().parent())
            match->statusNetworkText->transform().parent()->gameObject().SetActive(false);
        // Started on the match and not awaited, so the transition runs alongside the rest of this
        // sequence.
        match->StartCoroutine(match->TranstationStartScene(1.0f));
    }
    listSpawnTeam1 = engine().Find("ListSpawnTeam1");
    listSpawnTeam2 = engine().Find("ListSpawnTeam2");
    co_await WaitForSeconds{0.2f};
    // Read again because the match may have gone away while the coroutine was waiting.
    match = GameManager::Instance;
    if (!match)
        co_return;
    // The team lists are refreshed right before they are compared, so that the choice rests on
    // current sizes. The smaller team wins and a tie goes to team 0: sizes 3 and 2 give 1, sizes 2
    // and 2 give 0.
    match->HandleListPlayerTeam1And2();
    match->idTeamMainPlayer = match->listPlayerTeam2.size() < match->listPlayerTeam1.size() ? 1 : 0;
    SpawnPlayerDeathmatch(match->idTeamMainPlayer);
}

// Null when the list was not found or has no children, and both callers then spawn nobody.
Transform* MatchNetworkManager::RandomTeamPoint(int idTeam) const {
    GameObject* list = idTeam == 0 ? listSpawnTeam1.Get() : listSpawnTeam2.Get();
    const int count = list ? list->transform().childCount() : 0;
    return count > 0 ? list->transform().GetChild(Random::Range(0, count)) : nullptr;
}

void MatchNetworkManager::SpawnPlayerDeathmatch(int idTeam) {
    Transform* point = RandomTeamPoint(idTeam);
    if (!point) {
        spdlog::warn("match: the map has no spawn points for team {}", idTeam + 1);
        return;
    }
    SpawnPlayer(point->position(), point->rotation(), idTeam);
}

Transform* MatchNetworkManager::SpawnPoint(int index) const {
    if (!listSpawnPlayer || index < 0 || index >= listSpawnPlayer->transform().childCount())
        return nullptr;
    return listSpawnPlayer->transform().GetChild(index);
}

void MatchNetworkManager::SpawnPlayer(Vector3 position, Quaternion rotation, int team) {
    SpawnCharacter(playerGO, position, rotation, false, team);
}

void MatchNetworkManager::SpawnBot(Vector3 position, Quaternion rotation, int team) {
    SpawnCharacter(botGO, position, rotation, true, team);
}

void MatchNetworkManager::SpawnBotDeathmatch(int type) {
    GameManager* match = GameManager::Instance;
    // The team spawn lists come with the map (and the spawn sequence): a master that
    // does not know both yet adds no bot.
    if (!match || !listSpawnTeam1 || !listSpawnTeam2)
        return;
    match->HandleListPlayerTeam1And2();
    const size_t t1 = match->listPlayerTeam1.size(), t2 = match->listPlayerTeam2.size();
    // Type 0 fills up: while neither team has more than 3, the smaller one gets the bot and a tie
    // goes to team 1, so sizes 2 and 2 give 1. Type 1 evens out: it acts on a gap of at least two,
    // so 1 against 3 gives team 0, while 2 against 3 adds nobody. The -1 stays when no case fits.
    int team = -1;
    if (type == 0 && t1 <= 3 && t2 <= 3)
        team = t1 < t2 ? 0 : 1;
    else if (type == 1 && t2 > t1 + 1)
        team = 0;
    else if (type == 1 && t1 >= t2 + 2)
        team = 1;
    if (team < 0)
        return;
    if (Transform* point = RandomTeamPoint(team)) {
        Vector3 at = point->position();
        // Keeps the point's x and z but puts the bot at height 0, unlike the player, who takes the
        // point's full position.
        at.y = 0;
        SpawnBot(at, point->rotation(), team);
    }
}

MatchCharacter* MatchNetworkManager::SpawnCharacter(const std::string& templateName, Vector3 position,
                                                    Quaternion rotation, bool roomObject, int team) {
    if (templateName.empty() || !engine().HasTemplate(templateName)) {
        // The flag limits the warning to one per manager, as spawning may be tried many times.
        if (!missingTemplateLogged_)
            spdlog::warn("match: no character template '{}' yet; nobody spawns", templateName);
        missingTemplateLogged_ = true;
        return nullptr;
    }
    GameManager* match = GameManager::Instance;
    NetworkClient* client = engine().Get<NetworkClient>();
    GameObject* go = nullptr;
    // Online, a bot is made as a room object and a player as this client's own. Offline, or with
    // no network client, the object exists on this peer alone.
    if (match && match->statusNetwork == GameManager::StatusNetwork::Online && client)
        go = roomObject ? client->InstantiateRoomObject(templateName, position, rotation)
                        : client->Instantiate(templateName, position, rotation);
    else
        go = engine().Instantiate(templateName, position, rotation);
    // The result is null when nothing was created or the object has no MatchCharacter. In the
    // latter case the object stays in the scene without a team.
    MatchCharacter* character = go ? go->GetComponent<MatchCharacter>() : nullptr;
    if (character)
        character->idTeam = team;
    return character;
}

void MatchNetworkManager::Expose(FieldRegistry::Builder<MatchNetworkManager>& f) {
    f.Field("countPlayer", &MatchNetworkManager::countPlayer)
        .Field("countIDForPlayer", &MatchNetworkManager::countIDForPlayer)
        .Field("countIDForBot", &MatchNetworkManager::countIDForBot)
        .Field("isReadySetup", &MatchNetworkManager::isReadySetup)
        .Field("isCreateMapDone", &MatchNetworkManager::isCreateMapDone)
        .Field("idMap", &MatchNetworkManager::idMap);
}

} // namespace bf
