// MatchNetworkManager online: what happens once the room is joined. Participant ids come
// from a counter the master holds; each peer creates its own identity record; the master
// lays out the shared world: the zone and the guns on the ground in a battle royale, the
// map (buffered, so later joiners load it too) in a deathmatch.
#include <algorithm>

#include <spdlog/spdlog.h>

#include "match/GameManager.h"
#include "match/MatchGroundGun.h"
#include "match/MatchIdentity.h"
#include "match/MatchNetworkManager.h"
#include "network/NetworkTemplates.h"
#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"
#include "profile/Prefs.h"

namespace bf {

namespace msg = rpc::MatchNetworkManager;

namespace {
constexpr int kWeaponIds = 21;        // the ground guns' weapon ids 0..20
constexpr int kMaxParticipantId = 998; // 999 would be the next id; bots count from 1000
constexpr float kRecountPeriod = 0.5f;
} // namespace

void MatchNetworkManager::Awake() {
    // Set before the view is looked up, so a scene object without a NetworkView can still be
    // reached through Instance.
    Instance = this;
    view_ = GetComponent<NetworkView>();
    if (!view_)
        return;
    NetworkView& v = *view_;
    // One registration for both senders of "CreateMapDeathmatch".
    rpc::Receive<msg::CreateMapDeathmatch>(v, this, &MatchNetworkManager::CreateMapDeathmatch, rpc::Sender::Master);
    // Any peer may send this request; the receiver itself checks that it runs on the master.
    rpc::Receive<msg::CallMasterClientSetCountIDForPlayer>(v, this,
                                                           &MatchNetworkManager::CallMasterClientSetCountIDForPlayer);
    // Every joiner announces the id it took, so any peer may send the counter.
    rpc::Receive<msg::SetCountIDForPlayer>(v, this, &MatchNetworkManager::SetCountIDForPlayer);
}

NetworkClient* MatchNetworkManager::client() const { return engine().Get<NetworkClient>(); }

bool MatchNetworkManager::online() const {
    const GameManager* match = GameManager::Instance;
    const NetworkClient* c = client();
    // The online mode alone is not enough: until the room is joined this is false, and Update does
    // not count.
    return match && match->statusNetwork == GameManager::StatusNetwork::Online && c && c->inRoom();
}

void MatchNetworkManager::OnEnable() {
    // OnJoinedRoom and OnMasterClientSwitched arrive through this registration. OnDisable takes it
    // back, so a disabled manager gets no callbacks.
    if (NetworkClient* c = client())
        c->AddCallbackTarget(this);
}

void MatchNetworkManager::OnDisable() {
    if (NetworkClient* c = client())
        c->RemoveCallbackTarget(this);
}

void MatchNetworkManager::Update() {
    const GameManager* match = GameManager::Instance;
    // online() comes first because it is true only with a GameManager present, which makes the use
    // of match after it valid.
    if (!online() || match->statusGame != GameManager::StatusGame::SearchingForPlayer)
        return;
    timeCountPlayer += Time::deltaTime();
    // The search through all scene objects is kept off most frames. The timer restarts from 0, so
    // a period can run over by part of a frame.
    if (timeCountPlayer > kRecountPeriod) {
        countPlayer = static_cast<int>(engine().FindObjectsOfType<MatchIdentity>().size());
        timeCountPlayer = 0;
    }
}

// --- Random lists -------------------------------------------------------------------------

void MatchNetworkManager::RandomListUnique(int maxValue, int maxList) {
    // This also protects the clamp below, whose upper bound must not be less than 1.
    if (maxValue <= 0)
        return;
    // More distinct numbers than there are would never be found.
    const size_t wanted = static_cast<size_t>(std::clamp(maxList, 1, maxValue));
    // Draws are repeated until a new number turns up. Numbers already in the list count towards
    // the total, which is why the callers clear it first.
    while (listUnique.size() < wanted) {
        const int a = Random::Range(0, maxValue);
        if (std::find(listUnique.begin(), listUnique.end(), a) == listUnique.end())
            listUnique.push_back(a);
    }
}

void MatchNetworkManager::CreateListIDWeaponSpawn(int number) {
    // For the 40 ground guns this is one block of 21 and a rest of 19, so each weapon id appears
    // at least once and none more than twice.
    const int blocks = number / kWeaponIds;
    for (int b = 0; b < blocks; ++b) {
        listUnique.clear();
        RandomListUnique(kWeaponIds, kWeaponIds);
        listIDWeaponSpawn.insert(listIDWeaponSpawn.end(), listUnique.begin(), listUnique.end());
    }
    listUnique.clear();
    RandomListUnique(kWeaponIds, number - kWeaponIds * blocks);
    listIDWeaponSpawn.insert(listIDWeaponSpawn.end(), listUnique.begin(), listUnique.end());
}

void MatchNetworkManager::CreateListIDSpawn(int number) {
    listUnique.clear();
    // With 30 points and 40 guns wanted, the list gets 30 entries; without a container it stays
    // empty. CreateZoneAndGuns then places only as many guns as there are points.
    const int points = listSpawnWeapon ? listSpawnWeapon->transform().childCount() : 0;
    if (points < number)
        spdlog::warn("match: {} ground guns wanted, but the map has {} gun points", number, points);
    RandomListUnique(points, number);
    listIDSpawn.insert(listIDSpawn.end(), listUnique.begin(), listUnique.end());
}

// --- Joining ------------------------------------------------------------------------------

void MatchNetworkManager::OnJoinedRoom() {
    GameManager* match = GameManager::Instance;
    NetworkClient* c = client();
    if (!match || !c || match->statusNetwork != GameManager::StatusNetwork::Online || !view_)
        return;
    if (match->modeGame == GameManager::ModeGame::BattleRoyale) {
        // The request asks for the counter; the coroutine started next sleeps until
        // SetCountIDForPlayer has taken the answer.
        rpc::Send<msg::CallMasterClientSetCountIDForPlayer>(*view_);
        StartCoroutine(SetupBattleRoyale());
        return;
    }
    if (match->modeGame != GameManager::ModeGame::Deathmatch)
        return;
    // Only maps 0 to 5 are drawn, as the upper bound is excluded. A master that already holds a
    // map draws no second one.
    if (c->isMasterClient() && !isCreateMapDone)
        rpc::Send<msg::CreateMapDeathmatch>(*view_, Random::Range(0, 6));
    // Every peer runs its own spawn sequence, not just the master.
    StartCoroutine(SpawnLocalPlayer());
}

void MatchNetworkManager::OnMasterClientSwitched(const NetworkPlayer&) {
    const GameManager* match = GameManager::Instance;
    NetworkClient* c = client();
    // The old master's buffered map left with it: later joiners get it from the new one.
    if (match && match->modeGame == GameManager::ModeGame::Deathmatch && c && c->isMasterClient() &&
        isCreateMapDone && view_)
        rpc::Send<msg::CreateMapDeathmatchFromNewMaster>(*view_, idMap);
}

void MatchNetworkManager::CallMasterClientSetCountIDForPlayer() {
    NetworkClient* c = client();
    // All but the master ignore the request. The counter goes out unchanged, since the peer that
    // takes an id does the adding.
    if (c && c->isMasterClient() && view_)
        rpc::Send<msg::SetCountIDForPlayer>(*view_, countIDForPlayer);
}

void MatchNetworkManager::SetCountIDForPlayer(int value) {
    // A refused value changes neither the counter nor isReadySetup, so a peer still waiting in
    // SetupBattleRoyale keeps waiting.
    if (value < 0 || value > kMaxParticipantId) {
        spdlog::warn("match: participant counter {} refused (0..{})", value, kMaxParticipantId);
        return;
    }
    countIDForPlayer = value;
    isReadySetup = true;
}

Coroutine MatchNetworkManager::SetupBattleRoyale() {
    co_await WaitUntil{[this] { return isReadySetup; }};
    // The wait can be long, so the room is checked again: the peer may have left it meanwhile.
    NetworkClient* c = client();
    if (!c || !c->inRoom() || !view_)
        co_return;
    // From a counter of 0 the first peer takes id 1 and announces 1; the next one starts from 1
    // and takes 2. The announcement updates the other peers too, so a later master can go on from
    // the same number.
    countIDForPlayer += 1;
    rpc::Send<msg::SetCountIDForPlayer>(*view_, countIDForPlayer);
    if (GameObject* go = c->Instantiate(informationPlayer, Vec3::zero, Quat::identity))
        if (MatchIdentity* record = go->GetComponent<MatchIdentity>()) {
            // The id is read from the shared counter, so no wait may come between the increment
            // and this line: another peer's announcement could change the number.
            record->idPlayer = countIDForPlayer;
            record->namePlayer = Prefs::Get(key::NamePlayer);
        }
    // Asked after the wait, so the peer that is master by then does the layout.
    if (c->isMasterClient())
        CreateZoneAndGuns();
}

// The client is used unchecked here: the caller must have made sure that it exists, is in the room
// and is the master.
void MatchNetworkManager::CreateZoneAndGuns() {
    NetworkClient* c = client();
    if (engine().HasTemplate(forceField)) {
        // Upper bounds are excluded, so the zone lands on whole numbers, x from 0 to 39 and z from
        // -35 to 39, at a height of -40.
        const Vector3 at{static_cast<float>(Random::Range(0, 40)), -40, static_cast<float>(Random::Range(-35, 40))};
        c->InstantiateRoomObject(forceField, at, Quat::identity);
    } else {
        spdlog::warn("match: no zone template '{}'; the battle royale has no zone", forceField);
    }
    const NetworkTemplates& names = NetworkTemplates::Of(engine());
    // Entry i of one list goes with entry i of the other, and the shorter list decides: 40 weapon
    // ids with 30 points give 30 guns.
    const size_t count = std::min(listIDSpawn.size(), listIDWeaponSpawn.size());
    for (size_t i = 0; i < count; ++i) {
        Transform* point = listSpawnWeapon ? listSpawnWeapon->transform().GetChild(listIDSpawn[i]) : nullptr;
        const std::string item = names.GunItemTemplate(listIDWeaponSpawn[i]);
        // A gun that can't be placed is logged and skipped; the rest are still laid out.
        if (!point || !engine().HasTemplate(item)) {
            spdlog::warn("match: no ground gun template for weapon {}", listIDWeaponSpawn[i]);
            continue;
        }
        GameObject* go = c->InstantiateRoomObject(item, point->position(), Quat::identity);
        if (MatchGroundGun* gun = go ? go->GetComponent<MatchGroundGun>() : nullptr)
            gun->MasterClientCreated();
    }
}

} // namespace bf
