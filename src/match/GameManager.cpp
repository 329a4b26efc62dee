/*
 * Steps a match from the search for players to its result panel. Update writes changed scores to
 * the HUD, fades the hit flash, rebuilds the character lists about once a second and advances
 * statusGame, online through StepOnline's handlers, offline by a plain play clock. Reaching End
 * raises isEndGame, after which HandleEndOfMatch runs once. Online, the master client advances the
 * shared clocks, adds bots and opens or closes the room; the other peers receive the clocks and
 * walk through the same states on their own.
 */
#include "match/GameManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "match/BloodScreen.h"
#include "match/EndGamePanel.h"
#include "match/MatchAds.h"
#include "match/MatchCharacter.h"
#include "match/MatchIdentity.h"
#include "match/MatchRoomSetup.h"
#include "match/MatchSpawnMap.h"
#include "match/NotificationKill.h"
#include "match/UIPanel.h"
#include "menu/ScreenFade.h"
#include "menu/SoundManager.h"
#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/net/NetworkClient.h"
#include "platform/render/Light.h"
#include "profile/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bf {

namespace {

namespace msg = rpc::GameManager;

// Past this many seconds of play a battle royale may end even if some participant's
// character was never seen: one that left, or never spawned.
constexpr float kEndTestGrace = 5.0f;

// Pads with a zero but does not cut: 7 gives "07", 123 stays "123".
std::string TwoDigits(int value) { return fmt::format("{:02}", value); }

// Skipped while the advertising controller is not there.
template <class Fn>
void WithAds(Fn&& fn) {
    if (MatchAds* ads = MatchAds::Instance)
        fn(*ads);
}

} // namespace

// --- Lifecycle ----------------------------------------------------------------------------

void GameManager::Awake() {
    Instance = this;
    Application::SetTargetFrameRate(120);
    listIDSkinTeam1.clear();
    listIDSkinTeam2.clear();
    // Five independent draws for each team, so the same skin may occur twice.
    for (int i = 0; i < 5; ++i)
        listIDSkinTeam1.push_back(Random::Range(0, 14));
    for (int i = 0; i < 5; ++i)
        listIDSkinTeam2.push_back(Random::Range(0, 14));
    // Without a view no receiver is registered, and the methods ending in _RPC send nothing.
    view_ = GetComponent<NetworkView>();
    if (!view_)
        return;
    // The clocks run on the master; the score and the feed come from the peer that saw the death.
    rpc::Receive<msg::SyncTimeCountdown>(*view_, this, &GameManager::SyncTimeCountdown, rpc::Sender::Master);
    rpc::Receive<msg::SyncTimeGameplay>(*view_, this, &GameManager::SyncTimeGameplay, rpc::Sender::Master);
    rpc::Receive<msg::ShowKillNotification>(*view_, this, &GameManager::ShowKillNotification);
    rpc::Receive<msg::SyncTeamKill>(*view_, this, &GameManager::SyncTeamKill);
    rpc::Receive<msg::CallMasterClientSyncTeamKill>(*view_, this, &GameManager::CallMasterClientSyncTeamKill);
}

void GameManager::Start() {
    // An offline match does not search, so the search clock and the parent object of the network
    // status text are hidden from the start.
    if (statusNetwork == StatusNetwork::Offline) {
        if (timeSearchingForPlayer)
            timeSearchingForPlayer->SetActive(false);
        if (statusNetworkText && statusNetworkText->transform().parent())
            statusNetworkText->transform().parent()->gameObject().SetActive(false);
    }
    WithAds([](MatchAds& ads) {
        ads.DestroyBanner();
        ads.RequestInterstitial();
        ads.RequestRewardedVideo();
    });
}

void GameManager::OnEnable() {
    if (NetworkClient* c = client())
        c->AddCallbackTarget(this);
}

void GameManager::OnDisable() {
    // Pairs with OnEnable, so the client does not keep calling a disabled controller.
    if (NetworkClient* c = client())
        c->RemoveCallbackTarget(this);
}

void GameManager::Update() {
    // 1. Pointer lock.
    if (Input::GetKeyDown(KeyCode::J)) {
        Cursor::SetLockState(Cursor::lockState() == CursorLockMode::Locked ? CursorLockMode::None
                                                                           : CursorLockMode::Locked);
        // Skips the rest of this frame, so no clock or state advances in it.
        return;
    }
    // 2. Own kills (the battle royale HUD).
    if (kill != temp2) {
        if (killedText)
            killedText->text = std::to_string(kill);
        temp2 = kill;
    }
    // 3. Team scores.
    if (team1Kill != tempTeam1Kill) {
        if (team1KillText)
            team1KillText->text = TwoDigits(team1Kill);
        tempTeam1Kill = team1Kill;
    }
    if (team2Kill != tempTeam2Kill) {
        if (team2KillText)
            team2KillText->text = TwoDigits(team2Kill);
        tempTeam2Kill = team2Kill;
    }
    // 4. Hit flash.
    UpdateHitFlash();
    // 5. List refresh.
    timeHandleListPlayer += Time::deltaTime();
    // Code that reads the lists or countAlivePlayer between two refreshes sees values up to about
    // a second old.
    if (timeHandleListPlayer > 1.0f) {
        timeHandleListPlayer = 0;
        RefreshLists();
    }
    // 6 and 7. The state machine: online, or the offline clock.
    if (statusNetwork == StatusNetwork::Online) {
        StepOnline();
    } else if (statusGame == StatusGame::Playing) {
        timePlayingGameOffline += Time::deltaTime();
        if (timeGameplayText)
            timeGameplayText->text = ClockText(timePlayingGameOffline);
    } else if (statusGame == StatusGame::End) {
        // Read again at the end of this same Update, so the result panel does not wait a frame.
        isEndGame = true;
    }
    // 8. End of match.
    if (isEndGame && onceTimeEndGame)
        HandleEndOfMatch();
}

void GameManager::OnApplicationQuit() {
    if (statusNetwork != StatusNetwork::Online)
        return;
    // Leaving in one of these two states costs 15 rating points, so 1000 becomes 985. After End
    // the result panel has the say over the rating.
    if (statusGame == StatusGame::Start || statusGame == StatusGame::Playing)
        Prefs::Set(key::Elo, Prefs::Get(key::Elo) - 15);
    if (NetworkClient* c = client())
        c->Disconnect();
}

// --- Lists --------------------------------------------------------------------------------

void GameManager::HandleListPlayerTeam1And2() {
    listPlayer.clear();
    listPlayerTeam1.clear();
    listPlayerTeam2.clear();
    for (MatchCharacter* character : engine().FindObjectsOfType<MatchCharacter>()) {
        // Dead characters are listed too. A team number other than 0 or 1 puts a character in
        // listPlayer alone.
        listPlayer.emplace_back(character);
        if (character->idTeam == 0)
            listPlayerTeam1.emplace_back(character);
        else if (character->idTeam == 1)
            listPlayerTeam2.emplace_back(character);
    }
}

void GameManager::RefreshLists() {
    if (modeGame == ModeGame::BattleRoyale) {
        listPlayer.clear();
        countAlivePlayer = 0;
        for (MatchCharacter* character : engine().FindObjectsOfType<MatchCharacter>()) {
            listPlayer.emplace_back(character);
            if (character->isDeath)
                continue;
            ++countAlivePlayer;
            // Collects the teams seen alive over the whole of play, so one that dies later stays
            // in the list. EveryParticipantSeenAlive looks for each record's idPlayer here, so in
            // battle royale a character's idTeam has to equal its participant's idPlayer.
            if (statusGame == StatusGame::Playing &&
                std::find(seenAliveTeams_.begin(), seenAliveTeams_.end(), character->idTeam) == seenAliveTeams_.end())
                seenAliveTeams_.push_back(character->idTeam);
        }
        if (aliveText)
            aliveText->text = std::to_string(countAlivePlayer);
        // Holds until the next refresh; StepPlaying reads it each frame together with
        // countAlivePlayer, which was counted in the same pass.
        allSeenAlive_ = statusGame == StatusGame::Playing && EveryParticipantSeenAlive();
    } else if (modeGame == ModeGame::Deathmatch) {
        HandleListPlayerTeam1And2();
        ShowRoster(listTeam1UI, listPlayerTeam1.size());
        ShowRoster(listTeam2UI, listPlayerTeam2.size());
    }
}

void GameManager::ShowRoster(GameObject* roster, size_t teamSize) {
    // A roster has five slots, and child 0 of a slot marks it as filled: a team of 3 turns on
    // slots 0 to 2 and turns off 3 and 4. Members past the fifth have no slot.
    for (int i = 0; i < 5; ++i)
        SetChildActive(ChildAt(roster, i), 0, static_cast<size_t>(i) < teamSize);
}

// Counts at the moment of the call, where countAlivePlayer may lag by up to a second; a placing
// needs the current number.
int GameManager::CountAliveCharacters() const {
    int alive = 0;
    for (MatchCharacter* character : engine().FindObjectsOfType<MatchCharacter>())
        alive += character->isDeath ? 0 : 1;
    return alive;
}

// --- Online state machine -----------------------------------------------------------------

void GameManager::StepOnline() {
    // One handler runs per frame. A handler that changes statusGame hands over to the next one in
    // the following frame.
    switch (statusGame) {
    case StatusGame::Nothing:
        break; // ShowStatusNetwork moves on once the room is joined
    case StatusGame::SearchingForPlayer:
        StepSearching();
        break;
    case StatusGame::Start:
        StepStart();
        break;
    case StatusGame::SelectSpawnPosition:
        StepSelectSpawnPosition();
        break;
    case StatusGame::SpawnCharacter:
        StepSpawnCharacter();
        break;
    case StatusGame::Playing:
        StepPlaying();
        break;
    case StatusGame::End:
        isEndGame = true;
        if (modeGame == ModeGame::Deathmatch)
            isDisableAll = true;
        break;
    }
}

void GameManager::StepSearching() {
    // Other modes do not wait for a full room.
    if (modeGame != ModeGame::BattleRoyale) {
        statusGame = StatusGame::Start;
        return;
    }
    timeSearching += Time::deltaTime();
    if (timeSearchingText)
        timeSearchingText->text = ClockText(timeSearching);
    MatchRoomSetup* setup = roomSetup();
    const int countPlayer = setup ? setup->CountPlayer() : 0;
    if (statusNetworkText)
        statusNetworkText->text = "SEARCHING FOR PLAYER [" + std::to_string(countPlayer) + "/" +
                                  std::to_string(SizeRoom()) + "]" + GetConnectingDots();
    // Once the wait is over the room closes to newcomers and bots may fill it. isCreateBot is set
    // on every peer that reaches this point, while creation below asks for the master, so a new
    // master carries on filling.
    if (timeSearching > maxTimeWaitingForPlayer) {
        NetworkClient* c = client();
        // Only an open room is closed, so the request is not repeated each frame once the flag has
        // changed.
        if (c && c->isMasterClient() && c->currentRoom() && c->currentRoom()->isOpen())
            c->SetRoomOpen(false);
        isCreateBot = true;
    }
    if (isCreateBot && isMasterClient() && BotPacingFires())
        CreateBotIdentity();
    // Uses the count taken before a bot was created above, so that bot counts from the next frame
    // at the earliest.
    if (countPlayer >= SizeRoom())
        statusGame = StatusGame::Start;
}

// Returns true at random intervals so that bots act one by one. Both the search and the spawn
// selection use it, and they share its clock and its limit.
bool GameManager::BotPacingFires() {
    timeCreateBot += Time::deltaTime();
    // A new limit is drawn once per interval and then kept. With a limit of 0.5 s and frames of
    // 0.2 s, the third frame (0.6) fires.
    if (onceTimeCreateBot) {
        maxTimeCreateBot = Random::Range(0.25f, 0.75f);
        onceTimeCreateBot = false;
    }
    if (timeCreateBot <= maxTimeCreateBot)
        return false;
    timeCreateBot = 0;
    onceTimeCreateBot = true;
    return true;
}

void GameManager::CreateBotIdentity() {
    MatchRoomSetup* setup = roomSetup();
    NetworkClient* c = client();
    if (!setup || !c)
        return;
    GameObject* go = c->Instantiate(setup->IdentityTemplate(), Vec3::zero, Quat::identity);
    MatchIdentity* record = go ? go->GetComponent<MatchIdentity>() : nullptr;
    if (!record)
        return;
    // Set directly as well as sent, so this peer treats the record as a bot at once.
    record->isBot = true;
    record->SetIsBot_RPC(true);
    record->idPlayer = setup->TakeBotId();
    record->namePlayer = "PLAYER#" + std::to_string(Random::Range(0, 100000));
}

void GameManager::StepStart() {
    // Makes the bot pacing draw a new limit for the spawn selection.
    onceTimeCreateBot = true;
    if (modeGame != ModeGame::BattleRoyale) {
        statusGame = StatusGame::Playing;
        return;
    }
    NetworkClient* c = client();
    // A room that filled up before the search timed out is still open at this point.
    if (c && c->isMasterClient() && c->currentRoom() && c->currentRoom()->isOpen())
        c->SetRoomOpen(false);
    if (canvasSpawnPosition)
        canvasSpawnPosition->sortingOrder = 10;
    if (timeSearchingForPlayer)
        timeSearchingForPlayer->SetActive(false);
    if (statusNetworkText && statusNetworkText->transform().parent())
        statusNetworkText->transform().parent()->gameObject().SetActive(false);
    // The fade runs alongside the match: the state moves on below without waiting for it.
    StartCoroutine(TranstationStartScene(1.0f));
    statusGame = StatusGame::SelectSpawnPosition;
}

void GameManager::StepSelectSpawnPosition() {
    if (timeCountdownText)
        timeCountdownText->text = std::to_string(static_cast<int>(maxTimeCountdown - timeCountdown));
    // The master alone advances the clock. Other peers get it from SyncTimeCountdown about once a
    // second, so on them it moves in steps, and the tests below must not expect it to hit an exact
    // value.
    if (isMasterClient()) {
        timeCountdown += Time::deltaTime();
        if (static_cast<int>(timeCountdown) != temp1) {
            SyncTimeCountdown_RPC(timeCountdown);
            temp1 = static_cast<int>(timeCountdown);
        }
        // Bots leave the first second free, then take positions one at a time.
        if (timeCountdown > 1.0f && BotPacingFires())
            GiveBotSpawnPosition();
    }
    // Five seconds before the end each peer draws its own delay of up to 3 s, which spreads the
    // automatic picks and still leaves about two seconds before the spawn.
    if (timeCountdown > maxTimeCountdown - 5 && onceTimeAutoSelectPositionForPlayer) {
        onceTimeAutoSelectPositionForPlayer = false;
        autoSelectDelay_ = Random::Range(0.0f, 3.0f);
        autoSelectTime_ = 0;
    }
    if (!onceTimeAutoSelectPositionForPlayer && onceTimeSelectPositionSpawn) {
        autoSelectTime_ += Time::deltaTime();
        if (autoSelectTime_ >= autoSelectDelay_) {
            // Cleared before the attempt, so it is made once even if there is no map, local record
            // or free position. StepSpawnCharacter then gives a position to a record that still
            // has none.
            onceTimeSelectPositionSpawn = false;
            MatchSpawnMap* map = spawnMap();
            if (map && map->LocalIdentity()) {
                const int position = FreeSpawnPosition();
                if (position >= 0)
                    map->ButtonSpawnPosition(position);
            }
        }
    }
    if (timeCountdown >= maxTimeCountdown) {
        StartCoroutine(TranstationStartScene(1.0f));
        if (canvasSelectSpawnPosition)
            canvasSelectSpawnPosition->SetActive(false);
        statusGame = StatusGame::SpawnCharacter;
    }
}

void GameManager::GiveBotSpawnPosition() {
    for (MatchIdentity* record : engine().FindObjectsOfType<MatchIdentity>()) {
        // -1 marks a record without a position.
        if (!record->isBot || record->idSpawnPosition != -1)
            continue;
        const int position = FreeSpawnPosition();
        // No free position for this bot means none for the others either, so the search stops.
        if (position < 0)
            return;
        record->SetIDSpawnPosition_RPC(position);
        if (MatchSpawnMap* map = spawnMap())
            map->ButtonSpawnPositionForBot(position);
        // One bot per call: the pacing in StepSelectSpawnPosition decides when the next one gets
        // its turn.
        return;
    }
}

void GameManager::StepSpawnCharacter() {
    MatchRoomSetup* setup = roomSetup();
    // A participant still without a position (the local record was found too late, or a
    // bot's turn had not come) takes one now: a spawn point is never looked up at -1.
    auto placed = [this, setup](MatchIdentity& record) -> Transform* {
        if (record.idSpawnPosition < 0) {
            const int position = SpawnPositionOrAny();
            if (position < 0)
                return nullptr;
            // The lookup below reads idSpawnPosition from the record again, so this call has to
            // have updated it here by the time it returns.
            record.SetIDSpawnPosition_RPC(position);
        }
        return setup ? setup->SpawnPoint(record.idSpawnPosition) : nullptr;
    };
    // The master spawns all bots, while each peer spawns just its own player further down; without
    // the test every peer would add its own copy of each bot.
    if (setup && isMasterClient()) {
        for (MatchIdentity* record : engine().FindObjectsOfType<MatchIdentity>()) {
            if (!record->isBot)
                continue;
            if (Transform* point = placed(*record)) {
                const Vector3 p = point->position();
                // Bots are placed at height 0, whereas the player below keeps the spawn point's
                // height.
                setup->SpawnBot({p.x, 0, p.z}, point->rotation(), record->idPlayer);
            }
        }
    }
    MatchSpawnMap* map = spawnMap();
    // A peer without a local record spawns no player but still moves on to Playing.
    if (MatchIdentity* own = map ? map->LocalIdentity() : nullptr; setup && own)
        if (Transform* point = placed(*own))
            setup->SpawnPlayer(point->position(), point->rotation(), own->idPlayer);
    statusGame = StatusGame::Playing;
}

void GameManager::StepPlaying() {
    if (modeGame == ModeGame::BattleRoyale) {
        playingTime_ += Time::deltaTime();
        // A peer that has not yet received the others' characters would count itself the
        // last one standing: the end waits until every participant's character was seen
        // alive, or for a few seconds for one that left or never spawned.
        if (countAlivePlayer == 1 && (allSeenAlive_ || playingTime_ > kEndTestGrace))
            statusGame = StatusGame::End;
        return;
    }
    if (modeGame != ModeGame::Deathmatch)
        return;
    const bool master = isMasterClient();
    if (master) {
        // maxTimeGameplay is itself the time left and is counted down. The test stops it just
        // below 0.
        if (maxTimeGameplay >= 0)
            maxTimeGameplay -= Time::deltaTime();
        handle = static_cast<int>(maxTimeGameplay);
        // temp3 is the last whole second sent and temp4 the last one shown. They are separate
        // because only the master sends, while every peer shows.
        if (handle != temp3) {
            SyncTimeGameplay_RPC(maxTimeGameplay);
            temp3 = handle;
        }
    }
    // Worked out again for the peers that are not master, whose time arrives through
    // SyncTimeGameplay.
    handle = static_cast<int>(maxTimeGameplay);
    if (handle != temp4) {
        if (timeGameplayText)
            timeGameplayText->text = ClockText(static_cast<float>(handle));
        temp4 = handle;
    }
    if (master) {
        timeHandleInPlaying1 += Time::deltaTime();
        // Spaced like the list refresh. Run every frame, it would go on adding bots before the
        // first one appeared in the team lists.
        if (timeHandleInPlaying1 > 1.0f) {
            timeHandleInPlaying1 = 0;
            TopUpDeathmatchBots();
        }
    }
    timeHandleInPlaying2 += Time::deltaTime();
    if (timeHandleInPlaying2 > 1.0f) {
        timeHandleInPlaying2 = 0;
        KeepRoomOpenFlag();
    }
    // The fraction is dropped, so the match ends once less than a full second is left: 0.9 gives
    // 0.
    if (handle < 1)
        statusGame = StatusGame::End;
    if (team1Kill >= 30)
        statusGame = StatusGame::End;
    if (team2Kill >= 30)
        statusGame = StatusGame::End;
}

// Compares the participants' records with the teams gathered by RefreshLists. With no records at
// all it returns true.
bool GameManager::EveryParticipantSeenAlive() const {
    for (MatchIdentity* record : engine().FindObjectsOfType<MatchIdentity>())
        if (std::find(seenAliveTeams_.begin(), seenAliveTeams_.end(), record->idPlayer) == seenAliveTeams_.end())
            return false;
    return true;
}

void GameManager::TopUpDeathmatchBots() {
    MatchRoomSetup* setup = roomSetup();
    NetworkClient* c = client();
    if (!setup || !c || !c->currentRoom())
        return;
    const int people = c->currentRoom()->playerCount();
    auto t1 = [this] { return static_cast<int>(listPlayerTeam1.size()); };
    auto t2 = [this] { return static_cast<int>(listPlayerTeam2.size()); };
    // people counts connected players, while the team lists also hold bots. Up to four people, one
    // character is added per pass until there are five: one person and three bots get one more,
    // then it stops. With more people a bot comes only when the teams differ by two or more, such
    // as 5 to 3.
    if (people > 4) {
        if (t1() - t2() > 1)
            setup->SpawnBotDeathmatch(1);
        if (t2() - t1() > 1)
            setup->SpawnBotDeathmatch(1);
    } else if (t1() + t2() <= 4) {
        setup->SpawnBotDeathmatch(0);
    }
}

void GameManager::KeepRoomOpenFlag() {
    // Every peer computes the same flag from the same lists; only the master may write it.
    NetworkClient* c = client();
    if (!c || !c->inRoom())
        return;
    // Bots take places too: nine characters keep the room open, ten close it. The flag is written
    // only when it differs from the room's own.
    const bool open = listPlayerTeam1.size() + listPlayerTeam2.size() < 10;
    if (c->isMasterClient() && c->currentRoom()->isOpen() != open)
        c->SetRoomOpen(open);
}

// --- Spawn positions ----------------------------------------------------------------------

int GameManager::FreeSpawnPosition() const {
    MatchSpawnMap* map = spawnMap();
    const int count = map ? map->SpawnPositionCount() : 0;
    // Marks by index which positions are in use. Records at -1 or beyond the map's range are left
    // out, as they would index outside the vector.
    std::vector<bool> taken(static_cast<size_t>(std::max(count, 0)), false);
    for (MatchIdentity* record : engine().FindObjectsOfType<MatchIdentity>())
        if (record->idSpawnPosition >= 0 && record->idSpawnPosition < count)
            taken[static_cast<size_t>(record->idSpawnPosition)] = true;
    if (std::find(taken.begin(), taken.end(), false) == taken.end())
        return -1; // every position taken (or none at all): drawing again would never end
    int position;
    // Draws until a free position comes up, which gives each free one the same chance: with 0 and
    // 2 of four taken, it ends on 1 or 3. It relies on Range leaving out count itself, which would
    // lie past the end.
    do
        position = Random::Range(0, count);
    while (taken[static_cast<size_t>(position)]);
    return position;
}

int GameManager::SpawnPositionOrAny() const {
    const int position = FreeSpawnPosition();
    if (position >= 0)
        return position;
    MatchSpawnMap* map = spawnMap();
    const int count = map ? map->SpawnPositionCount() : 0;
    // With every position taken, two participants share one rather than one of them not spawning.
    // -1 remains for a missing map or one without positions.
    return count > 0 ? Random::Range(0, count) : -1;
}

int GameManager::SizeRoom() {
    const int size = Prefs::Get(key::SizeRoom);
    // A stored size outside 2 to 10 counts as 10, so a profile holding 0 still gives a usable
    // room.
    return size >= 2 && size <= 10 ? size : 10;
}

// --- End of match -------------------------------------------------------------------------

void GameManager::HandleEndOfMatch() {
    // Cleared first because isEndGame stays true; otherwise Update would count the game and show
    // the panel again each frame.
    onceTimeEndGame = false;
    Prefs::Set(key::CountRateGame, Prefs::Get(key::CountRateGame) + 1);
    if (panelSetting)
        panelSetting->SetActive(false);
    ShowResultPanel();
    WithAds([](MatchAds& ads) { ads.ShowInterstitial(); });
}

void GameManager::ShowResultPanel() {
    using S = EndGamePanel::StatusEndGame;
    if (statusNetwork == StatusNetwork::Offline) {
        if (Prefs::Get(key::OfflineMode) == "Level")
            ShowPanel(endGameLevelMode, static_cast<int>(isOfflineWin ? S::Win : S::Lose), 0);
        else
            ShowPanel(endGameSurvivalMode, static_cast<int>(S::Survival), 0);
        return;
    }
    if (modeGame == ModeGame::Deathmatch) {
        // The team chosen at spawn: the character itself may be gone between a death and
        // the respawn, or not be there yet for a late joiner.
        const int own = idTeamMainPlayer == 0 ? team1Kill : team2Kill;
        const int other = idTeamMainPlayer == 0 ? team2Kill : team1Kill;
        // For a player of team 1 and a score of 12 to 15, own is team2Kill, 15, and the result is
        // a win. A team number other than 0 is treated as the second team.
        ShowPanel(endGameDeathmatch, static_cast<int>(own > other ? S::Win : own < other ? S::Lose : S::Draw), 0);
        return;
    }
    if (modeGame != ModeGame::BattleRoyale)
        return;
    if (groupUIBattleRoyale)
        groupUIBattleRoyale->SetActive(false);
    // A character that is already gone counts as dead.
    const bool dead = !mainPlayer || mainPlayer->isDeath;
    if (dead) {
        NetworkClient* c = client();
        // Clocks, bots and the zone run on the master, so a dead master passes the role to the
        // next player in the room before its result shows. Alone in the room, it has nobody to
        // pass it to.
        if (c && c->isMasterClient() && c->currentRoom() && c->currentRoom()->playerCount() > 1)
            if (const NetworkPlayer* next = c->currentRoom()->GetNext(c->localActorNumber()))
                c->SetMasterClient(*next);
    } else if (countAlivePlayer != 1) {
        // A living player gets a result only as the last one standing.
        return;
    }
    const int alive = CountAliveCharacters();
    if (aliveText)
        aliveText->text = std::to_string(alive);
    // Everyone still alive placed ahead of a dead player: with 3 alive the place is 4. A living
    // winner is the only one counted, which gives 1.
    ShowPanel(endGameBattleRoyale, static_cast<int>(S::BattleRoyale), dead ? alive + 1 : alive);
}

void GameManager::ShowPanel(GameObject* panel, int status, int position) {
    // Modes may lack a panel; then nothing is shown.
    if (!panel)
        return;
    // The panel was built inactive: its fields are set before its Awake and first frame.
    if (EndGamePanel* result = panel->GetComponent<EndGamePanel>()) {
        result->statusEndGame = static_cast<EndGamePanel::StatusEndGame>(status);
        result->position = position;
    }
    panel->SetActive(true);
}

// --- Fade, pause and exit -----------------------------------------------------------------

Coroutine GameManager::TranstationStartScene(float time) { return FadeFromBlack(bgTranstation, time); }

std::string GameManager::GetConnectingDots() const {
    // Cycles through 0 to 3 dots, three steps a second: at 2.5 s, 7.5 modulo 4 is 3.5, which gives
    // three dots.
    const int n = static_cast<int>(std::fmod(Time::timeSinceLevelLoad() * 3.0f, 4.0f));
    std::string dots;
    for (int i = 0; i < n; ++i)
        dots += " .";
    return dots;
}

GameObject* GameManager::ActiveMapRoot() const {
    MatchRoomSetup* setup = roomSetup();
    const int id = setup ? setup->MapId() : -1;
    // No room setup, or an id outside listMap, gives null, which both callers take as no map to
    // switch.
    return id >= 0 && id < static_cast<int>(listMap.size()) ? listMap[static_cast<size_t>(id)].Get() : nullptr;
}

void GameManager::PanelSetting() {
    if (panelSetting)
        panelSetting->SetActive(true);
    // Only an offline match can stop: its map is hidden and time is frozen. Online the other
    // players go on, so just the panel opens.
    if (statusNetwork == StatusNetwork::Offline) {
        if (GameObject* map = ActiveMapRoot())
            map->SetActive(false);
        Time::SetTimeScale(0);
    }
    SoundManager::Click();
}

void GameManager::ResumeAfterPanel() {
    // Undoes the hiding done by PanelSetting and enables play again; the time scale is left as it
    // is.
    isDisableAll = false;
    if (statusNetwork == StatusNetwork::Offline)
        if (GameObject* map = ActiveMapRoot())
            map->SetActive(true);
}

void GameManager::ExitGame() {
    WithAds([](MatchAds& ads) { ads.ShowInterstitial(); });
    // The connection ends before the menu loads, so the room is not carried into it.
    if (NetworkClient* c = client())
        c->Disconnect();
    engine().LoadScene("MainMenu");
    StartCoroutine(RestoreNormalTimeScale());
    SoundManager::Click();
}

void GameManager::OnClickWatchAdToWatchAdsX3Money() {
    EndGamePanel* panel = EndGamePanel::Instance;
    if (panel && !panel->CanTakeTripleMoney())
        return; // one reward per panel: a tap while an ad is on its way starts no second one
    // Disabled before the ad is requested, which makes CanTakeTripleMoney false for a second tap.
    if (panel)
        panel->SetTripleMoneyButtonInteractable(false);
    Prefs::Set(key::VideoAdRewarded, 1);
    // Stays false both when there is no advertising controller and when the ad could not start; in
    // either case the button is given back.
    bool shown = false;
    WithAds([&shown](MatchAds& ads) { shown = ads.ShowRewardedVideo(); });
    if (!shown && panel)
        panel->OnRewardedAdFailed();
    SoundManager::Click();
}

void GameManager::DestroyMainDirectionalLight() {
    if (mainDirectionalLight)
        engine().Destroy(&mainDirectionalLight->gameObject());
    // Cleared so that a later call finds nothing to destroy.
    mainDirectionalLight = nullptr;
}

std::string GameManager::ClockText(float seconds) {
    // 125.9 gives "02:05". Minutes do not roll over into hours: 3700 gives "61:40".
    const int whole = static_cast<int>(seconds);
    return TwoDigits(whole / 60) + ":" + TwoDigits(whole % 60);
}

// --- Messages -----------------------------------------------------------------------------

void GameManager::SyncTimeCountdown_RPC(float value) {
    if (view_)
        rpc::Send<msg::SyncTimeCountdown>(*view_, value);
}

void GameManager::SyncTimeCountdown(int idView, float value) {
    // A message carrying another view's id is ignored.
    if (view_ && idView == view_->viewID())
        timeCountdown = value;
}

void GameManager::SyncTimeGameplay_RPC(float value) {
    if (view_)
        rpc::Send<msg::SyncTimeGameplay>(*view_, value);
}

void GameManager::SyncTimeGameplay(float value) { maxTimeGameplay = value; }

void GameManager::ShowKillNotification_RPC(int type, const std::string& namePlayerKill,
                                           const std::string& namePlayerToBeKilled, int idGun) {
    if (view_)
        rpc::Send<msg::ShowKillNotification>(*view_, type, namePlayerKill, namePlayerToBeKilled, idGun);
}

void GameManager::ShowKillNotification(int type, const std::string& namePlayerKill,
                                       const std::string& namePlayerToBeKilled, int idGun) {
    // Only types 0 and 1 have a template; another value is dropped, not shown in the wrong colour.
    if (!listNotificationKill || (type != 0 && type != 1))
        return;
    GameObject* entry = engine().Instantiate(type == 0 ? notificationTeam1UI : notificationTeam2UI,
                                             &listNotificationKill->transform());
    if (!entry)
        return;
    if (NotificationKill* feed = entry->GetComponent<NotificationKill>())
        feed->SetupNotificationKill(NotificationKill::FeedName(namePlayerKill),
                                    NotificationKill::FeedName(namePlayerToBeKilled), idGun);
    // Each entry removes itself after 3.5 s, so the feed needs no clean-up of its own.
    engine().Destroy(entry, 3.5f);
}

void GameManager::SyncTeamKill_RPC(int value1, int value2) {
    if (view_)
        rpc::Send<msg::SyncTeamKill>(*view_, value1, value2);
}

void GameManager::SyncTeamKill(int value1, int value2) {
    // Full totals replace the old ones, so receiving a message twice changes nothing. Update sees
    // the difference and rewrites the HUD texts.
    team1Kill = value1;
    team2Kill = value2;
}

void GameManager::CallMasterClientSyncTeamKill_RPC() {
    if (view_)
        rpc::Send<msg::CallMasterClientSyncTeamKill>(*view_);
}

void GameManager::CallMasterClientSyncTeamKill() {
    // The request may reach several peers; the test leaves one of them to answer with its totals.
    if (isMasterClient())
        SyncTeamKill_RPC(team1Kill, team2Kill);
}

int GameManager::KillNotificationType(int victimTeam) const {
    // Type 1 is used for a deathmatch victim of team 0; every other case, battle royale included,
    // gives 0.
    return modeGame == ModeGame::Deathmatch && victimTeam == 0 ? 1 : 0;
}

void GameManager::CountTeamKill(int victimTeam) {
    // The point goes to the other team than the victim's. A victim of neither team changes no
    // score, though the totals are still sent.
    if (victimTeam == 0)
        ++team2Kill;
    else if (victimTeam == 1)
        ++team1Kill;
    SyncTeamKill_RPC(team1Kill, team2Kill);
}

// --- Hit feedback -------------------------------------------------------------------------

void GameManager::PlayBloodScreen() {
    isActiveBloodScreen = true;
    // Starting from 0 also restarts a flash that is still running, so a new hit shows at full
    // length.
    timeBloodScreen = 0;
}

void GameManager::UpdateHitFlash() {
    if (!isActiveBloodScreen)
        return;
    timeBloodScreen += Time::deltaTime();
    const float t = timeBloodScreen;
    if (t >= 0.7f) {
        isActiveBloodScreen = false;
        timeBloodScreen = 0;
        return;
    }
    Image* image = bloodScreen ? bloodScreen->GetComponent<Image>() : nullptr;
    if (!image)
        return;
    // Rises over 0.2 s and falls over the next 0.45 s: 0.1 s gives 0.5, and so does 0.425 s. The
    // fall reaches 0 at 0.65 s and max holds it there, which leaves time to write 0 before the
    // flash stops at 0.7 s without touching the image.
    image->color.a = t < 0.2f ? t / 0.2f : std::max(0.0f, 1.0f - (t - 0.2f) / 0.45f);
}

void GameManager::HandleShowKillUI(int type) { StartCoroutine(ShowKillUI(type)); }

Coroutine GameManager::ShowKillUI(int type) {
    // A banner still on screen is removed first, and the short gap makes the next one readable as
    // a new kill.
    if (handleKillUI) {
        engine().Destroy(handleKillUI);
        handleKillUI = nullptr;
        co_await WaitForSeconds{0.1f};
    }
    // Tested after the wait, because the canvas may have gone in the meantime.
    if (!canvas)
        co_return;
    GameObject* banner = engine().Instantiate(type == 1 ? killHeadshotUI : killNormalUI, &canvas->transform());
    if (!banner)
        co_return;
    handleKillUI = banner;
    engine().Destroy(banner, 2.0f);
}

// --- Lookups ------------------------------------------------------------------------------

NetworkClient* GameManager::client() const { return engine().Get<NetworkClient>(); }

bool GameManager::isMasterClient() const {
    NetworkClient* c = client();
    return c && c->isMasterClient();
}

MatchRoomSetup* GameManager::roomSetup() const {
    // Searches until one is found and then keeps it. It can still return null, so callers test the
    // result.
    if (!roomSetup_)
        roomSetup_ = engine().FindObjectOfType<MatchRoomSetup>();
    return roomSetup_;
}

MatchSpawnMap* GameManager::spawnMap() const {
    if (!spawnMap_)
        spawnMap_ = engine().FindObjectOfType<MatchSpawnMap>();
    return spawnMap_;
}

// --- Fields for tools ---------------------------------------------------------------------

void GameManager::Expose(FieldRegistry::Builder<GameManager>& f) {
    // Builds a reader that reports a list's length rather than its content, for whichever list
    // member it is given.
    auto size = [](auto member) { return [member](const GameManager& g) { return static_cast<int>((g.*member).size()); }; };
    f.Field("statusGame", &GameManager::statusGame)
        .Field("modeGame", &GameManager::modeGame)
        .Field("statusNetwork", &GameManager::statusNetwork)
        .Field("typeOffline", &GameManager::typeOffline)
        .Field("isEndGame", &GameManager::isEndGame)
        .Field("isDisableAll", &GameManager::isDisableAll)
        .Field("kill", &GameManager::kill)
        .Field("money", &GameManager::money)
        .Field("team1Kill", &GameManager::team1Kill)
        .Field("team2Kill", &GameManager::team2Kill)
        .Field("maxTimeGameplay", &GameManager::maxTimeGameplay)
        .Field("timeCountdown", &GameManager::timeCountdown)
        .Field("timeSearching", &GameManager::timeSearching)
        .Field("countAlivePlayer", &GameManager::countAlivePlayer)
        .Field("idTeamMainPlayer", &GameManager::idTeamMainPlayer)
        .Field("isOfflineWin", &GameManager::isOfflineWin)
        .Field("timePlayingGameOffline", &GameManager::timePlayingGameOffline)
        .Field("levelOffline", &GameManager::levelOffline)
        .Field("currentWave", &GameManager::currentWave)
        .Field("maxZombie", &GameManager::maxZombie)
        .Field("maxBoss", &GameManager::maxBoss)
        .Field("maxZombieInAWave", &GameManager::maxZombieInAWave)
        .Field("maxBossInAWave", &GameManager::maxBossInAWave)
        .Field("countIDBoss", &GameManager::countIDBoss)
        .Field("countBossSpawn", &GameManager::countBossSpawn)
        .Field("spawnPoints", size(&GameManager::listPositionSpawn))
        .Field("spawners", size(&GameManager::listSpawnZombie))
        .Field("protectObjects", size(&GameManager::listProtectObject))
        .Field("portals", size(&GameManager::listPortal))
        .Field("zombieKilled", &GameManager::zombieKilled)
        .Field("bossKilled", &GameManager::bossKilled)
        .Field("countRescue", &GameManager::countRescue)
        .Field("maxRescue", &GameManager::maxRescue)
        .Field("portalKilled", &GameManager::portalKilled)
        .Field("maxPortal", &GameManager::maxPortal)
        .Field("isActiveBloodScreen", &GameManager::isActiveBloodScreen)
        .Field("listPlayer", size(&GameManager::listPlayer))
        .Field("listPlayerTeam1", size(&GameManager::listPlayerTeam1))
        .Field("listPlayerTeam2", size(&GameManager::listPlayerTeam2));
}

} // namespace bf
