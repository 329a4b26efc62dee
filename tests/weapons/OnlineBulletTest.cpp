// Shots in a deathmatch room of a real server with three real game engines: Alice (the
// master client and the victim), Bob (the shooter) and Carol (a bystander whose copies
// only watch). The master client alone makes bullets and impacts, as room objects; the
// victim's own peer alone applies the damage; a bullet goes once however many ask.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "character/Player.h"
#include "content/Layers.h"
#include "match/GameManager.h"
#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "network/destroyMe.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyValueStore.h"
#include "profile/Prefs.h"
#include "profile/WeaponCatalogue.h"
#include "support/GamePeers.h"
#include "support/LogCapture.h"
#include "weapons/ExplodingProjectile.h"
#include "weapons/Gun.h"
#include "weapons/ProjectileScript.h"
#include "weapons/ProjectileTemplates.h"
#include "weapons/SpawnBullet.h"

namespace bf::test {
namespace {

using G = GameManager;
constexpr size_t kAlice = 0, kBob = 1, kCarol = 2;

class OnlineBullet : public GamePeers {
protected:
    int bobWeapon = 0; // Bob's main weapon
    std::vector<Ref<Player>> own;
    std::vector<int> ids;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartServer());
        const struct {
            const char* name;
            int team, weapon;
            Vector3 at;
        } peers[] = {{"ALICE", 0, 0, {0, 0, 6}}, {"BOB", 1, bobWeapon, {0, 0, 0}}, {"CAROL", 0, 0, {-8, 0, 0}}};
        for (const auto& p : peers) {
            AddEngine();
            JoinRoom(engines.size() - 1, p.name);
        }
        for (size_t i = 0; i < engines.size(); ++i) {
            Engine& e = *engines[i];
            e.LoadScene("Deathmatch");
            e.Frame(1.0f / 120);
            EngineScope scope(e);
            Prefs::Set(key::MainWeapon, peers[i].weapon);
            using W = WeaponCatalogue; // the stats as the menu writes them
            for (int id = 0; id < W::kWeaponCount; ++id)
                for (size_t stat = 0; stat < W::kStatKeys.size(); ++stat)
                    Prefs::Set(W::kStatKeys[stat][id], W::kStats[id][stat]);
            G::Instance->modeGame = G::ModeGame::Deathmatch;
        }
        for (size_t i = 0; i < engines.size(); ++i) {
            Engine& e = *engines[i];
            EngineScope scope(e);
            Prefs::Set(key::AutoFire, false); // nobody shoots but the test
            GameObject* go = Client(i).Instantiate("Player", peers[i].at, Quat::identity);
            own.push_back(go->GetComponent<Player>());
            ids.push_back(own.back()->view()->viewID());
            own.back()->idTeam = peers[i].team;
            // Each peer's own floor, where the map would be.
            GameObject* floor = e.CreateGameObject("Floor");
            floor->transform().SetPosition({0, -0.5f, 0});
            floor->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
        }
        StepFor(120);
        EngineScope scope(*engines[kAlice]);
        own[kAlice]->isImmortal = false;
        own[kAlice]->onceTimeImmortal = false;
    }
    Player* CopyOn(size_t peer, size_t owner) {
        NetworkView* v = Client(peer).GetView(ids[owner]);
        return v ? v->GetComponent<Player>() : nullptr;
    }
    // Counts the calls named `method` that reach `owner`'s character on `peer`.
    void Count(size_t peer, size_t owner, const char* method, int& counter) {
        EngineScope scope(*engines[peer]);
        CopyOn(peer, owner)->view()->RegisterRpc(&Match(peer), method,
                                                 [&counter](const NetArgs&, const NetworkMessageInfo&) { ++counter; });
    }
    // Bob's next shot leaves from 2.5 m before `target` on his peer, flying at it.
    void AimBobAt(Vector3 target) {
        EngineScope scope(*engines[kBob]);
        auto* emitter = own[kBob]->GetComponent<SpawnBullet>();
        GameObject* aim = engines[kBob]->CreateGameObject("Aim");
        const Vector3 from = target + Vector3{0, 0, -2.5f};
        aim->transform().SetPosition(from);
        aim->transform().SetRotation(Quat::LookRotation(target - from));
        emitter->spawnLocator = aim;
    }
    Vector3 BodyOfAliceOnBob() {
        Player* alice = CopyOn(kBob, kAlice);
        for (Transform* box : alice->listBodyCollider->transform().children())
            if (box->gameObject().tag() == tag::Body)
                return box->TransformPoint(box->gameObject().GetComponent<Collider>()->center());
        return {};
    }
    void BobFires() {
        EngineScope scope(*engines[kBob]);
        own[kBob]->GetComponent<SpawnBullet>()->FireOnline_RPC(bobWeapon);
    }
    int Bullets(size_t peer) {
        return static_cast<int>(engines[peer]->FindObjectsOfType<ExplodingProjectile>().size());
    }
};

// One rifle shot: Alice's peer alone takes it, once, and the others learn the new health;
// Carol's copy of the same bullet changes nothing and says nothing.
TEST_F(OnlineBullet, AShotDamagesTheVictimOnItsOwnPeerExactlyOnce) {
    int hits = 0, syncs = 0;
    for (size_t peer : {kAlice, kBob, kCarol})
        Count(peer, kAlice, "PlayAnimation", hits);
    Count(kCarol, kAlice, "SyncHP", syncs);
    const float damage = own[kBob]->GetComponent<SpawnBullet>()->damage;
    ASSERT_GT(damage, 0);
    AimBobAt(BodyOfAliceOnBob());
    BobFires();
    ASSERT_TRUE(StepUntil([&] { return own[kAlice]->hp < 100; }, 240));
    StepFor(60);
    EXPECT_FLOAT_EQ(own[kAlice]->armor, 100 - damage / 2);
    EXPECT_FLOAT_EQ(own[kAlice]->hp, 100 - damage / 5);
    EXPECT_EQ(hits, 3) << "one \"Hit\" from Alice's peer, heard by all three";
    EXPECT_EQ(syncs, 1);
    for (size_t peer : {kBob, kCarol})
        EXPECT_FLOAT_EQ(CopyOn(peer, kAlice)->hp, own[kAlice]->hp);
    for (size_t peer : {kAlice, kBob, kCarol})
        EXPECT_EQ(Bullets(peer), 0) << "removed on every peer, peer " << peer;
}

// A surface hit: every peer's copy asks the master to remove the bullet; it goes once
// and no peer is refused.
TEST_F(OnlineBullet, ABulletIsRemovedOnceHoweverManyPeersAsk) {
    for (auto& e : engines) {
        EngineScope scope(*e);
        GameObject* wall = e->CreateGameObject("Wall");
        wall->transform().SetPosition({0, 1, 3});
        wall->AddComponent<BoxCollider>()->SetSize({6, 2, 0.3f});
    }
    int made = 0;
    Count(kCarol, kBob, "SetDamageBullet", made);
    AimBobAt({0, 1, 3});
    LogCapture log;
    BobFires();
    ASSERT_TRUE(StepUntil([&] { return made == 1; }, 60));
    ASSERT_TRUE(StepUntil([&] { return Bullets(kAlice) + Bullets(kBob) + Bullets(kCarol) == 0; }, 240));
    StepFor(30);
    EXPECT_EQ(log.Text().find("network Destroy"), std::string::npos) << log.Text();
    EXPECT_FLOAT_EQ(own[kAlice]->hp, 100);
}

// Damage messages for a bullet view that is gone (removed, or a late packet) or that is no
// bullet at all change nothing.
TEST_F(OnlineBullet, DamageForAViewThatIsNoBulletIsIgnored) {
    EngineScope scope(*engines[kCarol]);
    Player* bobOnCarol = CopyOn(kCarol, kBob);
    auto* emitter = bobOnCarol->GetComponent<SpawnBullet>();
    const int bob = ids[kBob], alice = ids[kAlice];
    emitter->SetDamageBullet(bob, 987654, 50, 3);
    emitter->SetDamageGrenadeGun(bob, 987654, 50, 3);
    emitter->SetDamageBullet(bob, alice, 50, 3); // a character's view, not a bullet's
    EXPECT_FLOAT_EQ(CopyOn(kCarol, kAlice)->hp, 100);
}

// Carol may not shoot with Bob's character, nor arm a bullet: only Bob's peer says Bob
// fires, and only the master says what a bullet does.
TEST_F(OnlineBullet, ShotsAndDamageForgedByAnotherPeerAreRefused) {
    {
        EngineScope scope(*engines[kCarol]);
        NetworkView& bobOnCarol = *CopyOn(kCarol, kBob)->view();
        const Vector3 at = BodyOfAliceOnBob() + Vector3{0, 0, -2.5f};
        rpc::Send<rpc::SpawnBullet::FireOnline>(bobOnCarol, at.x, at.y, at.z, 0.f, 0.f, 0.f, 1.f, at.x, at.y, at.z, 0.f,
                                                0.f, 0.f, 1.f, at.x, at.y, at.z, 0.f, 0.f, 0.f, 1.f, bobWeapon);
        rpc::Send<rpc::SpawnBullet::SetDamageBullet>(bobOnCarol, ids[kAlice], 50.f, bobWeapon);
    }
    StepFor(120);
    for (size_t peer : {kAlice, kBob, kCarol}) {
        SCOPED_TRACE("peer " + std::to_string(peer));
        EXPECT_EQ(Bullets(peer), 0) << "the master made no bullet";
        EXPECT_EQ(CopyOn(peer, kBob)->GetComponent<SpawnBullet>()->shotsFired, 0) << "no peer showed the shot";
    }
    EXPECT_FLOAT_EQ(own[kAlice]->hp, 100);
}

class OnlineShotgun : public OnlineBullet {
protected:
    void SetUp() override {
        bobWeapon = 10; // the pump shotgun: 8 pellet origins
        OnlineBullet::SetUp();
    }
};

// One shot makes the bullet and its 8 pellets, as the master client's room objects, each
// with its own "SetDamageBullet"; the impacts are the master's room objects too.
TEST_F(OnlineShotgun, OneShotMakesABulletAndItsPelletsEachWithItsOwnDamage) {
    int damages[3] = {};
    for (size_t peer : {kAlice, kBob, kCarol})
        Count(peer, kBob, "SetDamageBullet", damages[peer]);
    AimBobAt(BodyOfAliceOnBob());
    BobFires();
    std::vector<Ref<ExplodingProjectile>> made;
    ASSERT_TRUE(StepUntil([&] { return Bullets(kCarol) == 9; }, 30));
    for (ExplodingProjectile* b : engines[kAlice]->FindObjectsOfType<ExplodingProjectile>()) {
        NetworkView* v = b->GetComponent<NetworkView>();
        ASSERT_TRUE(v);
        EXPECT_TRUE(v->isRoomObject());
        EXPECT_TRUE(v->isMine()) << "the master's";
    }
    StepFor(5);
    for (size_t peer : {kAlice, kBob, kCarol})
        EXPECT_EQ(damages[peer], 9) << "peer " << peer;
    for (ExplodingProjectile* b : engines[kCarol]->FindObjectsOfType<ExplodingProjectile>()) {
        EXPECT_FLOAT_EQ(b->damage, own[kBob]->GetComponent<SpawnBullet>()->damage);
        EXPECT_EQ(b->idGun, 10);
        EXPECT_EQ(b->shooter.idTeam, 1);
    }
    ASSERT_TRUE(StepUntil([&] { return own[kAlice]->hp < 100; }, 120));
    StepFor(10);
    int impacts = 0;
    for (size_t peer : {kBob, kCarol}) {
        for (destroyMe* timed : engines[peer]->FindObjectsOfType<destroyMe>()) {
            GameObject& go = timed->gameObject();
            if (go.name() != projectile::kImpact)
                continue;
            ++impacts;
            NetworkView* v = go.GetComponent<NetworkView>();
            EXPECT_TRUE(v && v->isRoomObject() && !v->isMine()) << "impacts come from the master";
        }
    }
    EXPECT_GT(impacts, 0);
}

class OnlineLauncher : public OnlineBullet {
protected:
    void SetUp() override {
        bobWeapon = 16; // the grenade launcher, projectile kind 7
        OnlineBullet::SetUp();
    }
};

// Above kind 6 the master makes one grenade, names it with "SetDamageGrenadeGun" and
// makes no pellets; every peer's copy learns its damage and shooter.
TEST_F(OnlineLauncher, AGrenadeGetsItsOwnDamageMessageAndNoPellets) {
    int grenades = 0, bullets = 0;
    Count(kCarol, kBob, "SetDamageGrenadeGun", grenades);
    Count(kCarol, kBob, "SetDamageBullet", bullets);
    AimBobAt(BodyOfAliceOnBob());
    BobFires();
    ASSERT_TRUE(StepUntil([&] { return grenades == 1; }, 60));
    StepFor(2);
    EXPECT_EQ(bullets, 0);
    for (size_t peer : {kAlice, kBob, kCarol}) {
        EXPECT_EQ(Bullets(peer), 0) << "no pellets, peer " << peer;
        auto grenadesHere = engines[peer]->FindObjectsOfType<ProjectileScript>();
        ASSERT_EQ(grenadesHere.size(), 1u) << "peer " << peer;
        EXPECT_EQ(grenadesHere[0]->idGun, 16);
        EXPECT_EQ(grenadesHere[0]->shooter.idTeam, 1);
        EXPECT_GT(grenadesHere[0]->damage, 0);
    }
}

} // namespace
} // namespace bf::test
