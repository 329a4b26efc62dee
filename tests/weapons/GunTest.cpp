/*
 * Drives one player's guns through a game engine that is stepped by hand and checks firing,
 * reloading, ammunition, stats, scope and effects. Most tests put a weapon in hand with Hold,
 * press fire, reload or aim through the gun or the HUD, step frames, then read the gun's counters,
 * the animator and the player's emitter. That emitter belongs to the player and outlives a gun, so
 * its shot count runs on across weapon changes. Hold also runs the gun's first frame, which fills
 * its stats, so a test that wants other counts writes them afterwards. A second fixture creates
 * guns through the network client in an offline room and drives them with remote calls alone.
 */
#include <map>

#include "GunScene.h"
#include "network/NetworkTemplates.h"
#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Canvas.h"
#include "weapons/Laser.h"

namespace bf::test {
namespace {

struct GunTest : GunScene {
    void SetUp() override { OpenWithPlayer(); }

    // One frame that ends at game time `t` exactly.
    void FrameAt(double t) {
        // The clock is set outright, because the scene has already run some frames by now. 1/64 is
        // a power of two, so taking it off and letting the frame add it back loses nothing to
        // rounding; a step such as 1/60 could land just beside `t` and spoil a test of exact
        // equality.
        constexpr float kStep = 1.0f / 64;
        engine->time().time = t - kStep;
        engine->Frame(kStep);
    }
    bool Bool(const char* name) { return animator().GetBool(name); }
};

// Strictly more than 1 / fireRate must pass: a shot exactly one interval later is refused.
TEST_F(GunTest, FireGateRefusesAShotExactlyOneIntervalLater) {
    struct Row {
        int id;
        float rate;
    };
    // The intervals are 1/5 = 0.2 s and 1/7, about 0.143 s; the second has no exact binary form,
    // so the comparison is tried on a rounded value too.
    for (Row row : {Row{0, 5}, Row{2, 7}}) {
        Gun* gun = Hold(row.id);
        EXPECT_FLOAT_EQ(gun->fireRate, row.rate);
        // The emitter still carries the shots of the previous row, so the counts below are
        // relative to this.
        const int before = emitter->shotsFired;
        // Fire stays pressed through all three frames, so the fire gate alone decides which of
        // them shoots.
        gun->OnPointerDownFire();
        FrameAt(0);
        EXPECT_EQ(emitter->shotsFired, before + 1) << row.id;
        const float interval = 1.0f / row.rate;
        FrameAt(interval);
        EXPECT_EQ(emitter->shotsFired, before + 1) << "exactly one interval later, weapon " << row.id;
        FrameAt(interval + 0.001f);
        EXPECT_EQ(emitter->shotsFired, before + 2) << row.id;
        // Two rounds for two shots: the refused frame must not cost ammunition.
        EXPECT_EQ(gun->currentAmmo, gun->ammo - 2);
        gun->OnPointerUpFire();
        engine->StepFrames(2);
        // Destroy takes effect with a stepped frame, unlike DestroyImmediate, hence the extra step
        // before the next row takes a new gun.
        engine->Destroy(&gun->gameObject());
        engine->StepFrames(1);
    }
}

TEST_F(GunTest, MagazineOfOneWithoutReserveFiresOnceAndStaysSilent) {
    Gun* gun = Hold(0);
    // Written after Hold, since the gun's first frame would otherwise fill the counters again.
    gun->currentAmmo = 1;
    gun->maxAmmo = 0;
    gun->OnPointerDownFire();
    engine->StepSeconds(0.05f);
    EXPECT_EQ(emitter->shotsFired, 1);
    // At 5 shots a second, one more second leaves time for about five shots. Fire is still held,
    // so only the empty magazine can keep the gun silent.
    engine->StepSeconds(1);
    EXPECT_EQ(emitter->shotsFired, 1);
    EXPECT_EQ(gun->currentAmmo, 0);
    EXPECT_FALSE(Bool("Shoot_b"));
    EXPECT_FALSE(Bool("FullAuto_b"));
    EXPECT_FALSE(Bool("Reload_b"));
    EXPECT_FALSE(gun->isLoadAmmo);
}

// Weapons 4 and 16..21 have no reserve at any level: the magazine is all they get.
TEST_F(GunTest, WeaponWithoutReserveFiresItsMagazineEmpty) {
    Gun* gun = Hold(16);
    EXPECT_EQ(gun->currentAmmo, 3);
    EXPECT_EQ(gun->maxAmmo, 0);
    gun->OnPointerDownFire();
    // The button is held for 180 frames of 1/30 s, long enough that the magazine of 3 and not the
    // time limits the count.
    engine->StepSeconds(6, 1.0f / 30);
    EXPECT_EQ(emitter->shotsFired, 3);
    EXPECT_EQ(emitter->bombType, 7);
    EXPECT_EQ(gun->currentAmmo, 0);
    EXPECT_FALSE(Bool("Reload_b"));
}

TEST_F(GunTest, ReloadMovesOnlyWhatTheReserveHolds) {
    Gun* gun = Hold(5); // magazine 9
    ASSERT_EQ(gun->ammo, 9);
    // There is room for 9 - 2 = 7 rounds but the reserve has 3, so 3 move: 2 + 3 = 5 in the
    // magazine and 0 left.
    gun->currentAmmo = 2;
    gun->maxAmmo = 3;
    gun->ButtonReload();
    engine->StepFrames(3);
    EXPECT_TRUE(gun->isLoadAmmo);
    EXPECT_EQ(WeaponState(), "Character_Handgun_Reload");
    // The rounds move at the start of the reload, while isLoadAmmo is still set; the flag only
    // marks the time the reload takes. Reload_b is already down again by then, though the
    // animation is still playing.
    EXPECT_EQ(gun->currentAmmo, 5);
    EXPECT_EQ(gun->maxAmmo, 0);
    EXPECT_FALSE(Bool("Reload_b"));
    engine->StepSeconds(1.5f);
    EXPECT_FALSE(gun->isLoadAmmo);
    EXPECT_EQ(gun->currentAmmo, 5);
}

TEST_F(GunTest, EmptyMagazineWithReserveReloadsByItself) {
    Gun* gun = Hold(0); // 20 + 40
    gun->currentAmmo = 1;
    gun->OnPointerDownFire();
    // The single round goes at once, then 20 of the 40 in reserve move over. Fire is still held
    // and a second shot would be due after 0.2 s, so a count of exactly 20 also shows that nothing
    // is fired during the reload.
    engine->StepSeconds(0.3f);
    EXPECT_TRUE(gun->isLoadAmmo);
    EXPECT_EQ(gun->currentAmmo, 20);
    EXPECT_EQ(gun->maxAmmo, 20);
}

TEST_F(GunTest, ReloadPressedWithAFullMagazineIsForgotten) {
    Gun* gun = Hold(0);
    ASSERT_EQ(gun->currentAmmo, gun->ammo);
    gun->ButtonReload();
    engine->StepFrames(2);
    EXPECT_FALSE(gun->isPressButtonReload);
    EXPECT_FALSE(Bool("Reload_b"));
    // One shot later the old press does not come back.
    gun->OnPointerDownFire();
    engine->StepFrames(1);
    gun->OnPointerUpFire();
    engine->StepSeconds(0.5f);
    EXPECT_EQ(gun->currentAmmo, gun->ammo - 1);
    EXPECT_FALSE(gun->isLoadAmmo);
}

TEST_F(GunTest, FlashlightNeverSpendsOrReloadsAndLightsWhileHeld) {
    Gun* gun = Hold(21);
    GameObject& light = gun->transform().GetChild(0)->gameObject();
    EXPECT_FALSE(light.activeSelf());
    const int full = gun->currentAmmo;
    gun->OnPointerDownFire();
    engine->StepSeconds(2);
    EXPECT_TRUE(light.activeSelf());
    EXPECT_EQ(gun->currentAmmo, full);
    EXPECT_EQ(emitter->shotsFired, 0);
    // A part-used magazine with a reserve is what lets other weapons reload, so the refusal below
    // comes from the weapon itself and not from its counts.
    gun->currentAmmo = 10;
    gun->maxAmmo = 50;
    gun->ButtonReload();
    engine->StepFrames(3);
    EXPECT_FALSE(Bool("Reload_b"));
    EXPECT_EQ(gun->currentAmmo, 10);
    gun->OnPointerUpFire();
    engine->StepFrames(1);
    EXPECT_FALSE(light.activeSelf());
}

TEST_F(GunTest, ReleasingFireShrinksTheFlameOverFrames) {
    Gun* gun = Hold(19);
    gun->OnPointerDownFire();
    engine->StepFrames(5);
    ASSERT_TRUE(gun->flameThrowerVFX->activeSelf());
    EXPECT_FLOAT_EQ(gun->FlameLifetime(), Gun::kFlameStartLifetime);
    EXPECT_EQ(emitter->shotsFired, 0); // a flame, not a projectile
    EXPECT_LT(gun->currentAmmo, gun->ammo);
    gun->OnPointerUpFire();
    // The starting point for the loop, in which the lifetime must fall on each frame that leaves
    // the effect active.
    float last = gun->FlameLifetime();
    int frames = 0;
    // The limit of 30 frames ends the loop if the flame never goes out; the check for at most 10
    // then fails instead of the test hanging.
    while (gun->flameThrowerVFX->activeSelf() && frames < 30) {
        engine->StepFrames(1);
        ++frames;
        if (gun->flameThrowerVFX->activeSelf()) {
            EXPECT_LT(gun->FlameLifetime(), last);
            last = gun->FlameLifetime();
        }
    }
    EXPECT_GT(frames, 2) << "the flame went out at once";
    EXPECT_LE(frames, 10);
    EXPECT_FALSE(gun->flameThrowerVFX->activeSelf());
}

TEST_F(GunTest, MinigunBarrelsTurnOnlyWhileFiring) {
    Gun* gun = Hold(4);
    ASSERT_TRUE(gun->spinner);
    // The idle frames are compared with this pose first, so the later difference can only come
    // from firing.
    const Quaternion rest = gun->spinner->transform().localRotation();
    engine->StepFrames(5);
    EXPECT_EQ(gun->spinner->transform().localRotation(), rest);
    gun->OnPointerDownFire();
    engine->StepFrames(5);
    EXPECT_NE(gun->spinner->transform().localRotation(), rest);
}

// The first frame computes the offline stats from the stored level; a bot's gun from 0.
TEST_F(GunTest, OfflineStatsByStoredLevel) {
    struct Row {
        int id, level;
        float damage, fireRate;
        int ammo, reserve;
    };
    // For weapon 0, going from level 0 to 10 raises damage from 55 to 85, rate from 5 to 6.5,
    // magazine from 20 to 30 and reserve from 40 to 60.
    const Row rows[] = {
        {0, 0, 55, 5, 20, 40},   {0, 10, 85, 6.5f, 30, 60}, {5, 1, 88, 3.15f, 9, 19},
        {13, 0, 360, 1, 9, 18},  {10, 0, 300, 1, 5, 10},    {21, 0, 0, 7, 99, 0},
    };
    for (const Row& r : rows) {
        // The level has to be stored before Hold, because the gun reads it in the frame that Hold
        // runs.
        Prefs::Set(key::LevelWeapon[r.id], r.level);
        Gun* gun = Hold(r.id);
        EXPECT_FLOAT_EQ(gun->damage, r.damage) << r.id;
        EXPECT_FLOAT_EQ(gun->fireRate, r.fireRate) << r.id;
        EXPECT_EQ(gun->ammo, r.ammo) << r.id;
        EXPECT_EQ(gun->currentAmmo, r.ammo) << r.id;
        EXPECT_EQ(gun->maxAmmo, r.reserve) << r.id;
        EXPECT_EQ(emitter->damage, r.damage) << "handed to the emitter";
        EXPECT_EQ(emitter->bombType, gun->idBullet);
        engine->DestroyImmediate(&gun->gameObject());
    }
    player->isBot = true;
    // Level 10 would give 85 damage, as in the table, so 55 shows that the stored level is passed
    // over.
    Prefs::Set(key::LevelWeapon[0], 10);
    EXPECT_FLOAT_EQ(Hold(0)->damage, 55);
}


// "SetupStatusGun" through the gun's own view in an offline room, mode by mode.
struct GunReceiverTest : GunScene {
    // Offline mode is set before the room is created, so the room needs no server.
    void SetUp() override {
        OpenWithPlayer();
        auto& client = *engine->Get<NetworkClient>();
        client.SetOfflineMode(true);
        ASSERT_TRUE(client.CreateRoom("", {}));
    }
    // Sets the holder by hand and steps no frame, so the stats a test reads come from the remote
    // call and not from the offline set-up of a first frame.
    Gun* Networked(int id) {
        GameObject* go = engine->Get<NetworkClient>()->Instantiate(NetworkTemplates::Of(*engine).GunTemplate(id),
                                                                   Vec3::zero, Quat::identity);
        auto* gun = go->GetComponent<Gun>();
        gun->player = player;
        return gun;
    }
};

TEST_F(GunReceiverTest, StatsByModeThroughTheReceiver) {
    using Mode = GameManager::ModeGame;
    struct Row {
        Mode mode;
        int id, level;
        bool bot;
        float damage;
        int ammo, current, reserve;
    };
    // Weapon 0 at level 10 has 85 damage in both online modes, but loads 20 + 40 in battle royale
    // and 30 + 60 in deathmatch. Weapon 13 has 180 here against 360 in the offline table.
    const Row rows[] = {
        {Mode::BattleRoyale, 10, 0, false, 50, 5, 5, 10},
        {Mode::BattleRoyale, 0, 10, false, 85, 20, 20, 40}, // the level does not grow the load
        {Mode::Deathmatch, 0, 10, false, 85, 30, 30, 60},
        {Mode::Deathmatch, 11, 0, false, 170.0f / 3, 7, 7, 14},
        {Mode::Deathmatch, 13, 0, false, 180, 9, 9, 18},     // no sniper doubling online
        {Mode::BattleRoyale, 0, 10, true, 55, 20, 20, 40},   // a bot computes level 0
        {Mode::Level, 0, 10, false, 0, 0, 0, 0},             // no stat changes
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("weapon " + std::to_string(r.id) + " level " + std::to_string(r.level));
        match().modeGame = r.mode;
        player->isBot = r.bot;
        Gun* gun = Networked(r.id);
        // The checks follow with no frame in between, so they rely on the call reaching the gun at
        // once in the offline room.
        rpc::Send<rpc::Gun::SetupStatusGun>(*gun->GetComponent<NetworkView>(), r.level);
        EXPECT_FLOAT_EQ(gun->damage, r.damage);
        EXPECT_EQ(gun->ammo, r.ammo);
        EXPECT_EQ(gun->currentAmmo, r.current);
        EXPECT_EQ(gun->maxAmmo, r.reserve);
        // A repeated set-up changes the stats, never the counters.
        gun->currentAmmo = 1;
        rpc::Send<rpc::Gun::SetupStatusGun>(*gun->GetComponent<NetworkView>(), r.level);
        EXPECT_EQ(gun->currentAmmo, 1);
        engine->DestroyImmediate(&gun->gameObject());
    }
}

// Peers' names are taken only when the gun knows them.
TEST_F(GunReceiverTest, UnknownAnimatorNamesFromPeersAreIgnored) {
    Gun* gun = Networked(0);
    // Networked sets only the player, so the animator that the calls act on is attached here.
    gun->animator = &animator();
    NetworkView& view = *gun->GetComponent<NetworkView>();
    rpc::Send<rpc::Gun::SyncAnimatorBool>(view, "Death_b", true);
    EXPECT_FALSE(animator().GetBool("Death_b"));
    rpc::Send<rpc::Gun::SyncAnimatorBool>(view, "Shoot_b", true);
    EXPECT_TRUE(animator().GetBool("Shoot_b"));
    // A refused name is paired with an accepted one for both calls, so a receiver that ignored
    // everything would fail too. The accepted animation goes to layer 5, the one WeaponState
    // reads.
    rpc::Send<rpc::Gun::PlayAnimation>(view, "Death", 0, 0.0f);
    EXPECT_NE(Layer0(*player), "Death");
    rpc::Send<rpc::Gun::PlayAnimation>(view, "Character_Shotgun_Shoot", 5, 0.25f);
    EXPECT_EQ(WeaponState(), "Character_Shotgun_Shoot");
}


// The HUD's own fire and reload buttons, pressed as a finger would; the entries of a gun
// that is gone stay quiet.
TEST_F(GunTest, HudButtonsDriveTheGunInHand) {
    Gun* first = Hold(0);
    Press(fire);
    engine->StepFrames(2);
    EXPECT_TRUE(first->isPressButtonFire);
    EXPECT_EQ(first->currentAmmo, first->ammo - 1);
    Lift(fire);
    engine->StepFrames(1);
    EXPECT_FALSE(first->isPressButtonFire);
    Click(match().reloadButton.Get());
    engine->StepFrames(3);
    EXPECT_TRUE(first->isLoadAmmo);
    EXPECT_EQ(first->currentAmmo, first->ammo);

    // The gun goes while its reload is still running, and the 1.5 s give anything it left pending
    // time to come due.
    engine->Destroy(&first->gameObject());
    engine->StepSeconds(1.5f);
    Gun* second = Hold(5);
    Press(fire);
    engine->StepFrames(2);
    EXPECT_TRUE(second->isPressButtonFire);
    // One press costs the new gun exactly one round, 9 to 8, although the same button drove the
    // first gun before.
    EXPECT_EQ(second->currentAmmo, second->ammo - 1);
    Lift(fire);
    engine->StepFrames(1);
}


// Only the local player keeps a scope; in deathmatch it sees to 980.
TEST_F(GunTest, ScopeCameraKeptOnlyForTheLocalPlayer) {
    struct Row {
        bool bot;
        GameManager::ModeGame mode;
        bool kept;
        float far;
    };
    using M = GameManager::ModeGame;
    // The 0 in the bot's row is never compared, since the far plane is read only where a camera is
    // kept.
    for (Row r : {Row{false, M::Level, true, 1000}, Row{false, M::Deathmatch, true, 980}, Row{true, M::Level, false, 0}}) {
        player->isBot = r.bot;
        match().modeGame = r.mode;
        Gun* gun = Hold(14);
        engine->StepFrames(1);
        ASSERT_EQ(bool(gun->scopeCamera), r.kept);
        if (r.kept) {
            EXPECT_FLOAT_EQ(gun->scopeCamera->GetComponent<Camera>()->farClipPlane, r.far);
        }
        engine->DestroyImmediate(&gun->gameObject());
    }
}

// The aim button of a local sniper switches to its scope camera with the HUD over it and
// back, once per change; a sniper that has not had a frame without aiming waits for one,
// death leaves the scope, and a bot's sniper never looks through one. Entering and leaving
// both hide the aiming line, and a drop of the toggle runs the leaving even unscoped.
TEST_F(GunTest, TheAimButtonOfASniperSwitchesToItsScopeAndBack) {
    G& g = match();
    GameObject& sceneCamera = g.mainCamera->gameObject();
    // Takes the HUD's sorting order as the answer and checks that the scene camera and the gun's
    // scope camera agree with it, so a half-finished switch fails at whichever call sees it. A gun
    // without a scope camera counts as not scoped.
    auto scoped = [&](Gun* gun) {
        const bool on = g.canvas->sortingOrder == G::kScopeHudSortingOrder;
        EXPECT_EQ(!sceneCamera.activeSelf(), on);
        EXPECT_EQ(gun->scopeCamera && gun->scopeCamera->activeSelf(), on);
        return on;
    };
    auto lineShown = [](Gun* gun) { return gun->laser->lr->isActiveAndEnabled(); };
    const char* kAim = "Canvas/Controls/Aim";
    Tap(kAim); // aiming already when the sniper comes into the hand
    Gun* gun = Hold(14);
    engine->StepFrames(3);
    ASSERT_TRUE(gun->laser && gun->laser->lr);
    EXPECT_TRUE(gun->isAimingSniper);
    EXPECT_FALSE(scoped(gun)) << "no frame without aiming yet";
    EXPECT_TRUE(lineShown(gun));
    Tap(kAim);
    EXPECT_EQ(g.canvas->sortingOrder, G::kHudSortingOrder);
    EXPECT_FALSE(lineShown(gun)) << "the toggle's drop runs the leaving";
    Tap(kAim);
    EXPECT_TRUE(scoped(gun));
    // Further frames with aiming still on must not switch the view back.
    engine->StepFrames(3);
    EXPECT_TRUE(scoped(gun));
    Tap(kAim);
    EXPECT_FALSE(scoped(gun));
    EXPECT_EQ(g.canvas->sortingOrder, G::kHudSortingOrder);
    EXPECT_FALSE(lineShown(gun)) << "leaving the scope does not show it again";
    Tap(kAim);
    ASSERT_TRUE(scoped(gun));
    player->isDeath = true; // killed while looking through it
    engine->StepFrames(2);
    EXPECT_FALSE(scoped(gun));
    EXPECT_FALSE(lineShown(gun));
    engine->DestroyImmediate(&gun->gameObject());

    // Taken in hand unaimed, the line shows until the scope is entered.
    player->isDeath = false;
    gun = Hold(14);
    engine->StepFrames(2);
    EXPECT_TRUE(lineShown(gun));
    // This tap has to turn aiming on, so the test relies on the toggle having been dropped since
    // the death above.
    Tap(kAim);
    ASSERT_TRUE(scoped(gun));
    EXPECT_FALSE(lineShown(gun)) << "entering hides the line";
    Tap(kAim);
    engine->DestroyImmediate(&gun->gameObject());

    // Only the local player's gun keeps a scope camera; a bot's toggle changes no view.
    player->isBot = true;
    // The bot's sniper gets its first frame unaimed, so the wait for such a frame cannot be what
    // keeps it out of the scope.
    player->isPressButtonAim = false;
    Gun* bots = Hold(14);
    // The flag is written directly instead of tapping the button, and the sequence covers
    // entering, leaving and entering again.
    for (bool aiming : {true, false, true}) {
        player->isPressButtonAim = aiming;
        engine->StepFrames(2);
        EXPECT_FALSE(scoped(bots));
    }
}


TEST_F(GunTest, ExportedFieldsReadTheGunInHand) {
    Gun* gun = Hold(0);
    const FieldRegistry::Type* type = FieldRegistry::Find("Gun");
    ASSERT_NE(type, nullptr);
    std::map<std::string, FieldValue> values;
    for (const FieldRegistry::Field& f : type->fields)
        values[f.name] = f.get(*gun);
    // Indexing a std::map with a missing name inserts a default value, so a field that is not
    // exported shows up as a failed comparison and not as a crash.
    EXPECT_EQ(values["idGun"], FieldValue(0));
    // The enum is exported as its integer value, hence the cast.
    EXPECT_EQ(values["typeGun"], FieldValue(int(Gun::TypeGun::AutomaticGun)));
    EXPECT_EQ(values["currentAmmo"], FieldValue(20));
    EXPECT_EQ(values["ammo"], FieldValue(20));
    EXPECT_EQ(values["maxAmmo"], FieldValue(40));
    EXPECT_EQ(values["damage"], FieldValue(55.0f));
    EXPECT_EQ(values["fireRate"], FieldValue(5.0f));
    EXPECT_EQ(values["isLoadAmmo"], FieldValue(false));
}

} // namespace
} // namespace bf::test
