// Real game engines in a deathmatch room of a real server: each character's slots and the
// gun in hand reach every other peer, a peer that joins late sees them all, pickups go
// through the master client, and two players taking the same ground gun at once crash
// nothing.
#include <gtest/gtest.h>

#include "character/Player.h"
#include "match/GameManager.h"
#include "network/NetworkTemplates.h"
#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyValueStore.h"
#include "profile/Prefs.h"
#include "profile/StatFormula.h"
#include "profile/WeaponCatalogue.h"
#include "support/GamePeers.h"
#include "weapons/Gun.h"
#include "weapons/GunItem.h"
#include "weapons/ParentGunItem.h"

namespace bf::test {
namespace {

using Mode = GameManager::ModeGame;

struct Loadout {
    int main, sub;
};

class OnlineSlots : public GamePeers {
protected:
    std::vector<Ref<Player>> own; // each peer's own character, on that peer
    std::vector<int> ids;         // their view ids

    // Peer `peer` joins as `nick` with its loadout, in the deathmatch scene with a floor.
    // A late joiner has the scene before it joins, so that what the room replays lands in it.
    Engine& Join(const std::string& nick, Loadout loadout) {
        Engine& e = AddEngine(false); // the scene comes first and must not join by itself
        {
            EngineScope scope(e);
            WriteCatalogue();
            Prefs::Set(key::MainWeapon, loadout.main);
            Prefs::Set(key::SubWeapon, loadout.sub);
            Prefs::Set(key::NamePlayer, nick);
            e.LoadScene("Deathmatch");
            e.Frame(1.0f / 120);
            GameObject* floor = e.CreateGameObject("Floor");
            floor->transform().SetPosition({0, -0.5f, 0});
            floor->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
        }
        JoinRoom(engines.size() - 1, nick);
        return e;
    }
    static void WriteCatalogue() {
        using W = WeaponCatalogue;
        for (int id = 0; id < W::kWeaponCount; ++id)
            for (size_t stat = 0; stat < W::kStatKeys.size(); ++stat)
                Prefs::Set(W::kStatKeys[stat][id], W::kStats[id][stat]);
    }
    // The peer's own character, held where it is put.
    Player* SpawnOwn(size_t peer, Vector3 at, const char* name = "Player") {
        EngineScope scope(*engines[peer]);
        auto* client = engines[peer]->Get<NetworkClient>();
        GameObject* go = std::string(name) == "Bot" ? client->InstantiateRoomObject(name, at, Quat::identity)
                                                    : client->Instantiate(name, at, Quat::identity);
        auto* p = go->GetComponent<Player>();
        if (auto* body = go->GetComponent<Rigidbody>())
            body->SetIsKinematic(true);
        own.push_back(p);
        ids.push_back(p->view()->viewID());
        return p;
    }
    Player* CopyOn(size_t peer, int viewId) {
        NetworkView* v = Client(peer).GetView(viewId);
        return v ? v->GetComponent<Player>() : nullptr;
    }
    static int IdOf(const Ref<Gun>& gun) { return gun ? gun->idGun : -1; }
    // The slots of a character as a peer shows them: weapon ids, the slot in hand, and
    // each gun in its holder.
    static void ExpectSlots(const Player* p, int gun1, int gun2, int inHand) {
        ASSERT_TRUE(p);
        EXPECT_EQ(IdOf(p->gun1), gun1);
        EXPECT_EQ(IdOf(p->gun2), gun2);
        ASSERT_TRUE(p->gun1 && p->gun2 && p->currentGun);
        EXPECT_EQ(p->currentGun, inHand == 0 ? p->gun1 : p->gun2);
        EXPECT_TRUE(p->currentGun->gameObject().activeSelf());
        EXPECT_FALSE((inHand == 0 ? p->gun2 : p->gun1)->gameObject().activeSelf());
        for (const Ref<Gun>& g : {p->gun1, p->gun2}) {
            EXPECT_EQ(g->player.Get(), p);
            EXPECT_EQ(&g->transform().parent()->gameObject(), p->listPositionGun[g->idGun].Get());
        }
    }
    // A ground gun laid by the master client, as the room set-up does.
    int LayGroundGun(int idGun, Vector3 at) {
        EngineScope scope(*engines[0]);
        GameObject* go = Client(0).InstantiateRoomObject(NetworkTemplates::Of(*engines[0]).GunItemTemplate(idGun),
                                                         {at.x, 0.45f, at.z}, Quat::identity);
        go->GetComponent<ParentGunItem>()->MasterClientCreated();
        return go->GetComponent<NetworkView>()->viewID();
    }
    std::vector<GunItem*> GroundGuns(size_t peer) {
        EngineScope scope(*engines[peer]);
        return engines[peer]->FindObjectsOfType<GunItem>();
    }
};

TEST_F(OnlineSlots, EveryPeerShowsTheSameSlotsAndALateJoinerSeesThemAll) {
    ASSERT_NO_FATAL_FAILURE(StartServer());
    Join("ALICE", {3, 9});
    Join("BOB", {13, 5});
    SpawnOwn(0, {0, 0, 0});
    SpawnOwn(1, {4, 0, 0});
    Player* bot = SpawnOwn(0, {8, 0, 0}, "Bot"); // the master's, with one random weapon twice
    StepFor(20);
    {
        EngineScope scope(*engines[1]);
        own[1]->SwapGunOnlineForMoblie(1);
    }
    StepFor(10);
    const int botWeapon = IdOf(bot->gun1);
    EXPECT_GE(botWeapon, 0);
    EXPECT_LE(botWeapon, 20);
    ExpectSlots(bot, botWeapon, botWeapon, 0);
    ExpectSlots(own[1].Get(), 13, 5, 1);
    ExpectSlots(CopyOn(1, ids[0]), 3, 9, 0);
    ExpectSlots(CopyOn(0, ids[1]), 13, 5, 1);
    ExpectSlots(CopyOn(1, ids[2]), botWeapon, botWeapon, 0);

    Join("CAROL", {0, 21});
    StepFor(30);
    ExpectSlots(CopyOn(2, ids[0]), 3, 9, 0);
    ExpectSlots(CopyOn(2, ids[1]), 13, 5, 1);
    ExpectSlots(CopyOn(2, ids[2]), botWeapon, botWeapon, 0);
    EXPECT_EQ(CopyOn(2, ids[1])->namePlayer, "BOB");
}

// A dead character leaves the room with both its guns: a peer that joins afterwards finds
// no gun without a holder.
TEST_F(OnlineSlots, ARemovedCharactersGunsLeaveTheRoomWithIt) {
    ASSERT_NO_FATAL_FAILURE(StartServer());
    Join("ALICE", {3, 9});
    Join("BOB", {13, 5});
    SpawnOwn(0, {0, 0, 0});
    Player* bob = SpawnOwn(1, {4, 0, 0});
    StepFor(10);
    {
        EngineScope scope(*engines[1]);
        bob->isImmortal = false;
        bob->onceTimeImmortal = false;
        bob->TakeHit(1000, nullptr, 0, false);
    }
    ASSERT_TRUE(StepUntil([&] { return !CopyOn(0, ids[1]); }, 1000)) << "removed 3 s after the death";
    Join("CAROL", {0, 9});
    StepFor(30);
    EngineScope scope(*engines[2]);
    const std::vector<Player*> characters = engines[2]->FindObjectsOfType<Player>(true);
    const std::vector<Gun*> guns = engines[2]->FindObjectsOfType<Gun>(true);
    EXPECT_EQ(guns.size(), 2 * characters.size());
    for (const Gun* gun : guns)
        EXPECT_TRUE(gun->player) << "weapon " << gun->idGun << " has no holder";
}

// Online pickups by mode: a deathmatch gun fills from the formula at the stored level, a
// battle royale gun keeps the ground gun's counts; every peer drops the same old gun.
TEST_F(OnlineSlots, PickupByModeThroughTheMasterClient) {
    struct Row {
        Mode mode;
        int start; // both slots in a battle royale
    };
    for (Row r : {Row{Mode::Deathmatch, 3}, Row{Mode::BattleRoyale, 21}}) {
        SCOPED_TRACE(r.mode == Mode::Deathmatch ? "deathmatch" : "battle royale");
        own.clear();
        ids.clear();
        engines.clear();
        server.reset();
        ASSERT_NO_FATAL_FAILURE(StartServer());
        Join("ALICE", {3, 9});
        Join("BOB", {3, 9});
        for (auto& e : engines) {
            EngineScope scope(*e);
            GameManager::Instance->modeGame = r.mode;
            Prefs::Set(key::LevelWeapon[10], 4);
        }
        SpawnOwn(0, {-6, 0, 0});
        Player* bob = SpawnOwn(1, {6, 0, 0});
        StepFor(10);
        ExpectSlots(bob, r.start, r.mode == Mode::Deathmatch ? 9 : 21, 0);
        const int ground = LayGroundGun(10, {6, 0, 0});
        ASSERT_TRUE(StepUntil([&] { return bob->isCanPickup; }));
        {
            EngineScope scope(*engines[1]);
            bob->ButtonPickup();
        }
        ASSERT_TRUE(StepUntil([&] { return IdOf(bob->gun1) == 10; }));
        StepFor(20);
        ExpectSlots(bob, 10, r.mode == Mode::Deathmatch ? 9 : 21, 0);
        ExpectSlots(CopyOn(0, ids[1]), 10, r.mode == Mode::Deathmatch ? 9 : 21, 0);
        AmmoLoad expected = StatFormula::GroundGun(10);
        if (r.mode == Mode::Deathmatch) {
            EngineScope scope(*engines[1]);
            const GunSetup setup{.idGun = 10, .levelGun = 4, .isMine = true, .isPickupGun = true};
            expected = *StatFormula::Deathmatch(setup).firstLoad;
        }
        EXPECT_EQ(AmmoLoad(bob->gun1->currentAmmo, bob->gun1->maxAmmo), expected);
        for (size_t peer : {0u, 1u}) {
            EXPECT_FALSE(Client(peer).GetView(ground)) << "peer " << peer;
            std::vector<GunItem*> items = GroundGuns(peer);
            ASSERT_EQ(items.size(), 1u) << "peer " << peer;
            EXPECT_EQ(items[0]->idGun, r.start);
            EXPECT_NEAR(items[0]->Root()->transform().position().x, 6, 0.01f);
        }
    }
}

// Two players take the same ground gun in one frame: both hold it, the master drops only
// the first one's old gun (the second call finds the ground gun gone), and nothing breaks.
TEST_F(OnlineSlots, TwoPlayersTakingTheSameGroundGunAtOnce) {
    ASSERT_NO_FATAL_FAILURE(StartServer());
    Join("ALICE", {3, 9});
    Join("BOB", {13, 5});
    Join("CAROL", {0, 9});
    SpawnOwn(0, {-0.55f, 0, 0});
    SpawnOwn(1, {0.55f, 0, 0});
    const int ground = LayGroundGun(14, {0, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return own[0]->isCanPickup && own[1]->isCanPickup; }));
    for (size_t peer : {0u, 1u}) {
        EngineScope scope(*engines[peer]);
        own[peer]->ButtonPickup();
    }
    StepFor(40);
    for (size_t peer : {0u, 1u, 2u}) {
        SCOPED_TRACE("peer " + std::to_string(peer));
        EXPECT_FALSE(Client(peer).GetView(ground));
        std::vector<GunItem*> items = GroundGuns(peer);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]->idGun, 3) << "the master's own old gun";
        ExpectSlots(CopyOn(peer, ids[0]), 14, 9, 0);
        ExpectSlots(CopyOn(peer, ids[1]), 14, 5, 0);
    }
}

// Calls a peer has no say in change nothing: slot messages on another's character; slot
// messages naming views the receiver does not have, that are no gun, or another's gun; a "HandlePickupGun"
// naming a view that is no ground gun (here a character) or a place that is not a number.
TEST_F(OnlineSlots, CallsThatAreNotAPeersToMakeAreRefused) {
    ASSERT_NO_FATAL_FAILURE(StartServer());
    Join("ALICE", {3, 9});
    Join("BOB", {13, 5});
    Player* alice = SpawnOwn(0, {0, 0, 0});
    Player* bob = SpawnOwn(1, {4, 0, 0});
    const int ground = LayGroundGun(14, {-6, 0, 0});
    StepFor(10);
    {
        EngineScope scope(*engines[1]);
        Player* aliceOnBob = CopyOn(1, ids[0]);
        ASSERT_TRUE(aliceOnBob && aliceOnBob->gun1 && aliceOnBob->gun2);
        const int gun1 = aliceOnBob->gun1->GetComponent<NetworkView>()->viewID();
        const int gun2 = aliceOnBob->gun2->GetComponent<NetworkView>()->viewID();
        NetworkView& onAlice = *aliceOnBob->view();
        rpc::Send<rpc::Player::UpdateCurrentGunForPlayerOnline>(onAlice, gun2, gun1);
        rpc::Send<rpc::Player::UpdateGunForPlayerOnline>(onAlice, gun1, 1);
        // Bob's own controller naming views Alice's peer does not have, or that are no gun.
        NetworkView& own = *bob->view();
        rpc::Send<rpc::Player::UpdateGunForPlayerOnline>(own, 999999, 0);
        rpc::Send<rpc::Player::UpdateGunForPlayerOnline>(own, ids[0], 1);
        rpc::Send<rpc::Player::UpdateGunForPlayerOnline>(own, gun1, 1); // Alice's gun
        rpc::Send<rpc::Player::UpdateCurrentGunForPlayerOnline>(own, 999999, gun1);
        rpc::Send<rpc::Player::HandlePickupGun>(own, ids[0], 3, 0.0f, 0.45f, 0.0f, 0.0f, 1, 1);
        rpc::Send<rpc::Player::HandlePickupGun>(own, ground, 3, std::nanf(""), 0.45f, 0.0f, 0.0f, 1, 1);
    }
    StepFor(10);
    ExpectSlots(alice, 3, 9, 0);
    ExpectSlots(CopyOn(0, ids[1]), 13, 5, 0);
    EXPECT_TRUE(CopyOn(1, ids[0])) << "the character stays";
    EXPECT_TRUE(Client(0).GetView(ground)) << "the ground gun stays";
    EXPECT_EQ(GroundGuns(0).size(), 1u);
}

} // namespace
} // namespace bf::test
