#pragma once
// The one controller of a match, a scene singleton of each gameplay scene. It carries the
// match's identity (online or offline, mode, mission type), runs the match state machine
// once a frame, keeps the character and team lists the bots, guns and HUD read, holds the
// kill and money counters and the HUD references, runs the fade-in, pause and exit
// sequences, and detects the end of the match, after which a result panel
// (EndGamePanel) takes over. The kill feed, kill banners, team score and red hit flash
// live here as well.
//
// Everything the controller needs of later parts it reaches through small bases in this
// folder: characters (MatchCharacter), identity records (MatchIdentity), the spawn map
// (MatchSpawnMap), the room setup (MatchRoomSetup) and the ads (MatchAds). Each one that
// is missing is skipped.
//
// [SECTION] Enumerations   ModeGame, StatusNetwork, StatusGame, TypeOffline
// [SECTION] Fields         identity, HUD, lists, counters, clocks, once-flags
// [SECTION] Lifecycle      Awake, Start, Update, OnApplicationQuit
// [SECTION] Operations     lists, fades, pause and exit, spawn draw
// [SECTION] Messages       clocks, kill feed, team score (RpcCatalogue.h, GameManager)
// [SECTION] Hit feedback   PlayBloodScreen, HandleShowKillUI
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"
#include "platform/core/Static.h"
#include "platform/net/NetworkCallbacks.h"
#include "platform/ui/Sprite.h"

namespace bf {

class AdjustPositionItem;
class BloodScreen;
class Button;
class Camera;
class Canvas;
class EventTrigger;
class ForceFieldEffect;
class Joystick;
class RectTransform;
class RenderTexture;
class Light;
class MatchCharacter;
class MatchIdentity;
class MatchRoomSetup;
class MatchSpawnMap;
class NetworkClient;
class NetworkView;
class Text;
class Image;
class SpawnZombie;
class Transform;

class GameManager : public Component, public NetworkCallbacks {
public:
    static inline StaticRef<GameManager> Instance;

    // --- [SECTION] Enumerations ---------------------------------------------------------
    enum class ModeGame : int32_t { BattleRoyale = 0, Deathmatch = 1, Level = 2 };
    enum class StatusNetwork : int32_t { Offline = 0, Online = 1 };
    enum class StatusGame : int32_t {
        Nothing = 0,
        SearchingForPlayer = 1,
        Start = 2,
        SelectSpawnPosition = 3,
        SpawnCharacter = 4,
        Playing = 5,
        End = 6
    };
    enum class TypeOffline : int32_t { KillAll = 0, Rescue = 1, Protect = 2, Destroy = 3, Survival = 4 };

    // --- [SECTION] Fields (set by the scene unless said otherwise) ----------------------
    bool isDisableAll = false; // characters, guns and bots skip their frame while set
    ModeGame modeGame = ModeGame::Level;
    int idTeamMainPlayer = 0;      // deathmatch team of the local player, set when it spawns
    Ref<MatchCharacter> mainPlayer; // the local player's character registers itself
    int kill = 0;                  // kills by the local player
    int money = 0;                 // money earned in this match

    Ref<Canvas> canvas;            // the HUD; kill banners are created under it
    Ref<Canvas> canvasSpawnPosition;
    Ref<GameObject> listNotificationKill; // parent of the kill-feed entries
    Ref<GameObject> groupUIBattleRoyale;
    std::string killNormalUI, killHeadshotUI;               // banner templates
    std::string notificationTeam1UI, notificationTeam2UI;   // kill-feed entry templates
    Ref<GameObject> handleKillUI;  // the banner now on screen

    StatusNetwork statusNetwork = StatusNetwork::Offline;
    StatusGame statusGame = StatusGame::Start;
    Ref<GameObject> canvasSelectSpawnPosition;
    Ref<Text> statusNetworkText;
    Ref<GameObject> timeSearchingForPlayer;
    float timeSearching = 0;
    Ref<Text> timeSearchingText;
    // The scene's directional light; the gameplay camera removes it (DestroyMainDirectionalLight).
    Ref<Light> mainDirectionalLight;

    std::vector<Ref<MatchCharacter>> listPlayer;       // every character, at the list refresh
    std::vector<Ref<MatchCharacter>> listPlayerTeam1;  // idTeam 0
    std::vector<Ref<MatchCharacter>> listPlayerTeam2;  // idTeam 1
    float timeHandleListPlayer = 0;
    bool isEndGame = false;
    Ref<Image> bgTranstation;      // full-screen black image of the fade-in, on a canvas above 10

    Ref<BloodScreen> bloodScreen;
    bool isActiveBloodScreen = false;
    float timeBloodScreen = 0;

    std::vector<Sprite> listIconGun; // weapon icons by weapon id, also the kill feed's
    std::vector<std::string> listGunItem; // ground-gun templates ("GunItem/...") by weapon id
    Ref<Text> aliveText, killedText;

    float maxTimeWaitingForPlayer = 0; // seconds of search after which bots fill the room
    bool isCreateBot = false;
    float timeCreateBot = 0, maxTimeCreateBot = 0;
    bool onceTimeCreateBot = true;
    bool onceTimeAutoSelectPositionForPlayer = true;
    bool onceTimeSelectPositionSpawn = true;
    Ref<Text> timeCountdownText;
    float timeCountdown = 0;
    float maxTimeCountdown = 15;
    Ref<GameObject> panelSetting;
    Ref<GameObject> endGameDeathmatch, endGameBattleRoyale, endGameLevelMode, endGameSurvivalMode;

    int team1Kill = 0, team2Kill = 0;
    int tempTeam1Kill = -1, tempTeam2Kill = -1;
    Ref<Text> team1KillText, team2KillText;
    Ref<GameObject> listTeam1UI, listTeam2UI; // rosters: the first five children are slots

    float maxTimeGameplay = 200;   // deathmatch: seconds left
    Ref<Text> timeGameplayText;
    bool onceTimeEndGame = true;
    int temp1 = -1;  // last whole second of timeCountdown the master sent
    int temp2 = -1;  // last shown kill
    int temp3 = -1;  // last whole second of maxTimeGameplay the master sent
    int temp4 = -1;  // last shown whole second of maxTimeGameplay
    int handle = 0;  // whole seconds of maxTimeGameplay this frame
    int countAlivePlayer = 0;
    float timeHandleInPlaying1 = 0, timeHandleInPlaying2 = 0;
    std::vector<int> listIDSkinTeam1, listIDSkinTeam2;

    // Offline mission state (filled by the offline setup, zombies and objectives).
    TypeOffline typeOffline = TypeOffline::KillAll;
    int levelOffline = 0;
    Ref<GameObject> offlineUI;
    std::vector<Ref<GameObject>> listMap; // map roots by map id
    int maxZombie = 0, maxBoss = 0, maxZombieInAWave = 0, maxBossInAWave = 0;
    int currentWave = 1, zombieKilled = 0, bossKilled = 0;
    int countRescue = 0, maxRescue = 0, portalKilled = 0, maxPortal = 0;
    bool isOfflineWin = false;
    float timePlayingGameOffline = 0;
    int countIDZombie = 0, countIDSpawn = 0, countIDProtectObject = 0, countZombieSpawnToSpawnBoss = 0,
        countBossSpawn = 0, countIDBoss = 0, tempCurrentWave = 1;
    std::vector<std::string> listZombie, listBoss;     // enemy templates
    std::vector<Ref<GameObject>> listPositionSpawn;     // spawn points, index-aligned with listSpawnZombie
    std::vector<Ref<SpawnZombie>> listSpawnZombie;     // numbered levels only
    std::vector<Ref<GameObject>> listProtectObject;    // Protect: the objects shown
    std::vector<Ref<GameObject>> listPortal;           // Destroy: the portals shown
    Ref<Text> zombieKilledText, maxZombieKilledText, bossKilledText, maxBossKilledText;
    Ref<Text> rescuePortalText, maxRescuePortalText;

    // The HUD the character, its guns and the zone drive (the scene wires it).
    static constexpr int kHudSortingOrder = 2, kScopeHudSortingOrder = 20; // `canvas`, and over a scope view
    Ref<Camera> mainCamera;
    Ref<ForceFieldEffect> forceField; // the battle royale zone makes itself known here
    float damageForceField = 25;   // damage each second outside the zone
    Ref<Text> damageForceFieldText, timeCountdownForceFieldText;
    Ref<Image> iconForceFieldDamage; // takes the zone's normal or warning colour
    Ref<RectTransform> hpBar, spBar; // 1215 wide when full; the parent's child 1 is the "hp/maxHp" text
    Ref<Joystick> joystickMovement, joystickRoateCamera;
    Ref<Joystick> fireButton;      // holding it fires, dragging it turns the view
    Ref<Button> reloadButton, aimButton, jumpButton;
    Ref<EventTrigger> runButton;   // runs while held
    Ref<Button> weapon1, weapon2, weaponPickup1, weaponPickup2;
    std::vector<Ref<AdjustPositionItem>> adjustPositionItems; // icon placers of cards 1..4
    std::vector<Color> listColorBackground; // card colours by WeaponCategory::colourSlot
    Ref<GameObject> pickupGun1, pickupGun2; // pickup prompts holding cards 3 and 4
    Ref<GameObject> backgroundChoose1, backgroundChoose2; // frames round the card in hand
    Ref<Image> backgroundGun1, backgroundGun2, backgroundGun3, backgroundGun4;
    Ref<Text> nameGunText1, nameGunText2, nameGunText3, nameGunText4;
    Ref<Image> iconGunImage1, iconGunImage2, iconGunImage3, iconGunImage4;
    Ref<Text> ammoText1, ammoText2, ammoText3, ammoText4; // each parent is shown with a gun
    // Every character's mini-map camera draws into it; the HUD's mini-map shows it.
    std::shared_ptr<RenderTexture> miniMapTexture;

    // --- [SECTION] Lifecycle ------------------------------------------------------------
    // Becomes Instance, sets 120 frames a second, draws the deathmatch bots' skins and
    // registers the message receivers on its own view.
    void Awake() override;
    // Offline it hides the search display; every scene drops the banner ad and asks for an
    // interstitial and a rewarded ad.
    void Start() override;
    // Pointer lock, texts, hit flash, list refresh, the state machine, the offline clock
    // and the end of the match, in that order.
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    // Online in Start or Playing the rating loses 15; online the client then disconnects.
    void OnApplicationQuit() override;
    // Leaving the room is leaving the match.
    void OnLeftRoom() override { ExitGame(); }

    // --- [SECTION] Operations -----------------------------------------------------------
    // listPlayer = every character; the team lists those with idTeam 0 and 1.
    void HandleListPlayerTeam1And2();
    // From black to clear over `time` seconds.
    Coroutine TranstationStartScene(float time);
    // " ." repeated 0 to 3 times, stepping three times a second.
    std::string GetConnectingDots() const;
    // Opens the settings panel; offline it also hides the map and stops time.
    void PanelSetting();
    // A panel closed: the freeze flag is cleared and, offline, the map shown again.
    void ResumeAfterPanel();
    // Leaves the match for "MainMenu".
    void ExitGame();
    // The result panel's triple-money button: shows a rewarded ad for it.
    void OnClickWatchAdToWatchAdsX3Money();
    // Removes the scene light if it is still there; a second call does nothing.
    void DestroyMainDirectionalLight();
    // A spawn position no identity record holds, or -1 when every one is taken.
    int FreeSpawnPosition() const;
    // Participants a battle royale room waits for: stored "SizeRoom", 10 when outside 2..10.
    static int SizeRoom();
    // Whole minutes and the seconds of the minute, each at least two digits: "01:30".
    static std::string ClockText(float seconds);

    // --- [SECTION] Zombies and waves (GameManagerWaves.cpp) ------------------------------
    // Stored "Level" as the offline formulas use it: a negative value reads as 0 and the
    // value is capped at kMaxOfflineLevel, so the budgets cannot overflow and no modulo
    // goes negative.
    static constexpr int kMaxOfflineLevel = 1000000;
    static int OfflineLevel();
    // Starts HandleCreateZombie(size).
    void CreateMultiZombie(int size);
    // `size` enemies, one a second of scaled time, the first at once.
    Coroutine HandleCreateZombie(int size);
    void CreateZombieLevelMode();
    void CreateZombieSurvivalMode();
    // After every zombie death: starts the next wave when enough zombies fell.
    void HandleWave();
    // "00": at least two digits.
    static std::string Counter(int value);

    // --- [SECTION] Messages -------------------------------------------------------------
    void SyncTimeCountdown_RPC(float value);
    void SyncTimeCountdown(int idView, float value);
    void SyncTimeGameplay_RPC(float value);
    void SyncTimeGameplay(float value);
    void ShowKillNotification_RPC(int type, const std::string& namePlayerKill,
                                  const std::string& namePlayerToBeKilled, int idGun);
    // Adds a kill-feed entry; the names are cut to what the feed shows.
    void ShowKillNotification(int type, const std::string& namePlayerKill,
                              const std::string& namePlayerToBeKilled, int idGun);
    void SyncTeamKill_RPC(int value1, int value2);
    void SyncTeamKill(int value1, int value2);
    void CallMasterClientSyncTeamKill_RPC();
    void CallMasterClientSyncTeamKill();
    // The entry type of a death in the feed: 0 in a battle royale; in a deathmatch the
    // killer's team's style, so a victim of team 1 (idTeam 0) gives 1 and of team 2 gives 0.
    int KillNotificationType(int victimTeam) const;
    // On the peer that owns a deathmatch character that died: the other team scores, and
    // every peer receives both totals.
    void CountTeamKill(int victimTeam);

    // --- [SECTION] Hit feedback ---------------------------------------------------------
    // Starts (or restarts) the red flash.
    void PlayBloodScreen();
    // Shows the kill banner of `type` (0 normal, 1 headshot), replacing the one on screen.
    void HandleShowKillUI(int type);

    static void Expose(FieldRegistry::Builder<GameManager>& f);

private:
    void UpdateHitFlash();
    void RefreshLists();
    void ShowRoster(GameObject* roster, size_t teamSize);
    void StepOnline();
    void StepSearching();
    void StepStart();
    void StepSelectSpawnPosition();
    void StepSpawnCharacter();
    void StepPlaying();
    void TopUpDeathmatchBots();
    void KeepRoomOpenFlag();
    // The bot pacing step: true once every 0.25 to 0.75 s.
    bool BotPacingFires();
    void CreateBotIdentity();
    void GiveBotSpawnPosition();
    // A free position, or any position when all are taken; -1 when the map has none.
    int SpawnPositionOrAny() const;
    bool EveryParticipantSeenAlive() const;
    void HandleEndOfMatch();
    void ShowResultPanel();
    void ShowPanel(GameObject* panel, int status, int position);
    int CountAliveCharacters() const;
    GameObject* ActiveMapRoot() const;
    Coroutine ShowKillUI(int type);

    NetworkClient* client() const;
    bool isMasterClient() const;
    MatchRoomSetup* roomSetup() const;
    MatchSpawnMap* spawnMap() const;

    Ref<NetworkView> view_;
    mutable Ref<MatchRoomSetup> roomSetup_; // found once it is there
    mutable Ref<MatchSpawnMap> spawnMap_;
    float autoSelectDelay_ = 0, autoSelectTime_ = 0; // the automatic spawn choice's own timer
    float playingTime_ = 0;          // seconds in Playing, for the battle royale end test
    std::vector<int> seenAliveTeams_; // battle royale: participants seen alive since Playing
    bool allSeenAlive_ = false;       // as of the last list refresh
};

} // namespace bf
