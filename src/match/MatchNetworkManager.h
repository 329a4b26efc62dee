#pragma once
// The room and spawn manager of a gameplay scene (scene view kMatchNetworkManagerViewId):
// the scene's templates and spawn point containers, the map scene load, the spawn
// operations, the deathmatch bot top-up and the local spawn sequence, so characters
// spawn through this one path. Online, once the room is joined, it hands out participant
// ids and the local identity record, and the master lays out the shared world (the zone
// and the guns on the ground in a battle royale, the map in a deathmatch). Offline it
// builds the mission from the stored "OfflineMode" and "Level".
#include <string>
#include <vector>

#include "match/MatchRoomSetup.h"
#include "platform/core/Coroutine.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"
#include "platform/core/Static.h"
#include "platform/net/NetworkCallbacks.h"

namespace bf {

class GameObject;
class MatchCharacter;
class NetworkClient;
class NetworkView;

class MatchNetworkManager : public MatchRoomSetup, public NetworkCallbacks {
public:
    static inline StaticRef<MatchNetworkManager> Instance;
    // Guns laid on the ground at a battle royale setup.
    static constexpr int kGroundGuns = 40;

    // --- Fields (set by the scene unless said otherwise) -----------------------------
    std::string playerGO;          // human character template
    std::string botGO;             // bot character template
    std::string forceField;        // battle royale zone template
    std::string informationPlayer; // identity record template
    Ref<GameObject> listSpawnPlayer;   // battle royale: child i is spawn position i
    Ref<GameObject> listSpawnWeapon;   // battle royale: gun item points
    Ref<GameObject> listSpawnTeam1, listSpawnTeam2; // found in the loaded map
    int countPlayer = 0;
    std::vector<int> listUnique;        // scratch list of distinct random numbers
    std::vector<int> listIDWeaponSpawn; // weapon id of each ground gun to place
    std::vector<int> listIDSpawn;       // child of listSpawnWeapon for each ground gun
    int countIDForPlayer = 0;
    int countIDForBot = 1000;
    bool isReadySetup = false;
    bool isCreateMapDone = false;
    int idMap = 0;                 // map scene "Map" followed by idMap + 1
    float timeCountPlayer = 0;

    void Awake() override;
    // The battle royale's ground gun lists; offline, the mission setup, the first wave
    // and the local spawn sequence.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // Online, while searching for players: the identity records recounted twice a second.
    void Update() override;

    // --- Online (MatchNetworkManagerOnline.cpp) -----------------------------------------
    // Appends distinct numbers 0 .. maxValue - 1 to `listUnique` until it holds maxList
    // (at least one, at most maxValue).
    void RandomListUnique(int maxValue, int maxList);
    // `number` weapon ids: each whole block of 21 a random order of all, then distinct
    // ids for the rest.
    void CreateListIDWeaponSpawn(int number);
    // `number` distinct children of listSpawnWeapon (as many as it has, at most).
    void CreateListIDSpawn(int number);
    // The battle royale setup of every peer: wait for the id counter, take the next id,
    // create the own identity record; the master then lays out the zone and the guns.
    Coroutine SetupBattleRoyale();

    void OnJoinedRoom() override;
    void OnMasterClientSwitched(const NetworkPlayer& newMasterClient) override;

    // Receivers. The master answers with its counter; every peer takes a counter of
    // 0..998 (bot ids start at 1000).
    void CallMasterClientSetCountIDForPlayer();
    void SetCountIDForPlayer(int value);

    // --- Offline (MatchNetworkManagerOffline.cpp) ---------------------------------------
    // A numbered level of mission `type` (L modulo 4) on the map root of idMap.
    void HandleCreateMapOffline(int type);
    // Survival on map 6 with all eight spawners.
    void HandleCreateMapForSurvival();

    // Loads scene "Map" + (id + 1) beside this one, once: a peer that holds a map keeps
    // it (the master that takes over sends it again for later joiners). A map not built
    // into the game is logged and the match goes on without one. Also the receiver of
    // "CreateMapDeathmatch", from the master only.
    void CreateMapDeathmatch(int id);
    // The local spawn sequence: 0.5 s, the map, the fade-in with the search displays
    // hidden, the map's team spawn lists, 0.2 s, then the local character on the team
    // with fewer characters (team 1 on a tie).
    Coroutine SpawnLocalPlayer();
    // The local character at a random child of the team's spawn list; also the respawn
    // after a death.
    void SpawnPlayerDeathmatch(int idTeam) override;

    // --- MatchRoomSetup ---------------------------------------------------------------
    int CountPlayer() const override { return countPlayer; }
    int TakeBotId() override { return countIDForBot++; }
    std::string IdentityTemplate() const override { return informationPlayer; }
    Transform* SpawnPoint(int index) const override;
    int MapId() const override { return idMap; }
    void SpawnBot(Vector3 position, Quaternion rotation, int team) override;
    void SpawnPlayer(Vector3 position, Quaternion rotation, int team) override;
    void SpawnBotDeathmatch(int type) override;

    static void Expose(FieldRegistry::Builder<MatchNetworkManager>& f);

private:
    NetworkClient* client() const;
    bool online() const;
    // The zone and the 40 guns on the ground, as room objects (master).
    void CreateZoneAndGuns();
    // The offline entry: HUD, map, mission, first wave and the local spawn sequence.
    void StartOffline();
    // listMap at idMap, or null.
    GameObject* MapRoot() const;
    // Shows the map root and refreshes it 4 s later.
    void ShowMapRoot();
    // Hides the root and shows it again at the end of the same frame.
    Coroutine RefreshMapRoot(Ref<GameObject> root);
    // The character of `templateName`: owned by this peer (or a room object) online, a
    // local object offline; null, logged once, while the template is not built yet.
    MatchCharacter* SpawnCharacter(const std::string& templateName, Vector3 position, Quaternion rotation,
                                   bool roomObject, int team);
    Transform* RandomTeamPoint(int idTeam) const;
    bool missingTemplateLogged_ = false;
    Ref<NetworkView> view_;
};

} // namespace bf
