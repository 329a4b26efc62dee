// The gun's messages. Each receiver acts only for the gun's own view (rpc::Receive checks
// the echoed view id); names and states from peers are taken only when the gun knows them.
#include "character/Player.h"
#include "match/GameManager.h"
#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"
#include "profile/Prefs.h"
#include "profile/StatFormula.h"
#include "weapons/Gun.h"

namespace bf {

namespace {

// Serves twice: as the names SyncBools sends and as the only ones SyncAnimatorBool accepts. Its
// order must match the sent array in SyncBools.
constexpr std::string_view kSyncedBools[] = {"Reload_b", "Shoot_b", "FullAuto_b"};
// These are the states Gun.cpp's ShotOf returns; a new shot state has to be added in both places.
constexpr std::string_view kShotStates[] = {"Character_Auto_SingleShot", "Character_Shotgun_Shoot",
                                            "Character_Rifle_Shoot_Reload", "Character_RPG_Shoot"};

template <size_t N>
bool OneOf(std::string_view name, const std::string_view (&names)[N]) {
    for (std::string_view n : names)
        if (n == name)
            return true;
    return false;
}

} // namespace

void Gun::RegisterReceivers() {
    // Without a view nothing is registered, and IsOnline stays false, so the gun works by the
    // offline paths.
    if (!view_)
        return;
    NetworkView& v = *view_;
    // Any copy may ask for the state; only the gun's controller (the holder's peer, the
    // master for a bot's gun) says what the gun does.
    using rpc::Sender;
    rpc::Receive<rpc::Gun::RequestUpdateGun>(v, this, &Gun::RequestUpdateGun);
    rpc::Receive<rpc::Gun::SetupStatusGun>(v, this, &Gun::SetupStatusGun, Sender::Controller);
    rpc::Receive<rpc::Gun::SyncAnimatorBool>(v, this, &Gun::SyncAnimatorBool, Sender::Controller);
    rpc::Receive<rpc::Gun::PlayAnimation>(v, this, &Gun::PlayAnimation, Sender::Controller);
    rpc::Receive<rpc::Gun::HandleFireGunStart>(v, this, &Gun::HandleFireGunStart, Sender::Controller);
    rpc::Receive<rpc::Gun::HandleFireGunEnd>(v, this, &Gun::HandleFireGunEnd, Sender::Controller);
    rpc::Receive<rpc::Gun::HandleFlashlight>(v, this, &Gun::HandleFlashlight, Sender::Controller);
    rpc::Receive<rpc::Gun::SyncCurrentAmmoAndMaxAmmo>(v, this, &Gun::SyncCurrentAmmoAndMaxAmmo, Sender::Controller);
}

// --- Sending --------------------------------------------------------------------------------

void Gun::SendSetupStatus() {
    // Peers that do not control the gun fall through both branches and send nothing. The level
    // comes from the sender's own preferences, because the other peers cannot read it from theirs;
    // a bot's gun sends 0.
    if (!view_ || !player)
        return;
    if (player->isMainPlayer && !player->isBot && view_->isMine())
        rpc::Send<rpc::Gun::SetupStatusGun>(*view_, Prefs::Get(key::LevelWeapon[idGun]));
    else if (player->isBot && engine().Get<NetworkClient>() && engine().Get<NetworkClient>()->isMasterClient())
        rpc::Send<rpc::Gun::SetupStatusGun>(*view_, 0);
}

// Sends changes only. The remembered values start false, so a bool that has never been on costs no
// message, while one that goes on and off between two calls is not seen.
void Gun::SyncBools() {
    if (!animator)
        return;
    bool* sent[] = {&sentReload_, &sentShoot_, &sentFullAuto_};
    for (size_t i = 0; i < std::size(kSyncedBools); ++i) {
        const bool value = animator->GetBool(kSyncedBools[i]);
        if (value != *sent[i]) {
            *sent[i] = value;
            rpc::Send<rpc::Gun::SyncAnimatorBool>(*view_, kSyncedBools[i], value);
        }
    }
}

// Called for each permitted shot, not just the first; StartFlame ignores the repeats while the
// flame is active.
void Gun::FlameStart() {
    if (IsOnline())
        rpc::Send<rpc::Gun::HandleFireGunStart>(*view_);
    else
        StartFlame();
}

void Gun::FlameEnd() {
    if (IsOnline())
        rpc::Send<rpc::Gun::HandleFireGunEnd>(*view_);
    else
        EndFlame();
}

void Gun::Light(bool on) {
    if (IsOnline())
        rpc::Send<rpc::Gun::HandleFlashlight>(*view_, on);
    else
        SetLight(on);
}

// --- Receiving ------------------------------------------------------------------------------

void Gun::SetupStatusGun(int, int levelGun) {
    // Each receiver computes the stats itself from the level in the message and its own match
    // mode. In the remaining modes, or with no match, the present stats are kept and just handed
    // to the emitter; ApplyStats makes that hand-over itself in the other two.
    GameManager* match = GameManager::Instance;
    const GunSetup setup{.idGun = idGun,
                         .levelGun = levelGun,
                         .isSniper = typeGun == TypeGun::Sniper,
                         .isBot = player && player->isBot,
                         .isMine = player && player->isMainPlayer && view_ && view_->isMine(),
                         .isPickupGun = isPickupGun,
                         .onceTimeSetupGun = onceTimeSetupGun};
    using Mode = GameManager::ModeGame;
    const Mode mode = match ? match->modeGame : Mode::Level;
    if (mode == Mode::BattleRoyale)
        ApplyStats(StatFormula::BattleRoyale(setup));
    else if (mode == Mode::Deathmatch)
        ApplyStats(StatFormula::Deathmatch(setup));
    else
        HandToEmitter();
}

// Only marks the request. The next Update answers, so several requests within one frame get a
// single reply, and a copy that does not control the gun clears the mark without sending.
void Gun::RequestUpdateGun() { isUpdateOnline = true; }

void Gun::SyncAnimatorBool(int, const std::string& name, bool value) {
    if (OneOf(name, kSyncedBools))
        SetBool(name, value);
}

void Gun::PlayAnimation(int, const std::string& name, int layer, float time) {
    // A state outside the list or on another layer is dropped, so a message cannot start a reload
    // pose and with it the refill in Update.
    if (animator && layer == kWeaponLayer && OneOf(name, kShotStates))
        animator->Play(name, layer, time);
}

void Gun::HandleFireGunStart(int) { StartFlame(); }

void Gun::HandleFireGunEnd(int) { EndFlame(); }

void Gun::HandleFlashlight(int, bool value) { SetLight(value); }

void Gun::SyncCurrentAmmoAndMaxAmmo(int, int value1, int value2) {
    // Negative counts become 0, for example -3 and 12 give 0 and 12.
    currentAmmo = std::max(0, value1);
    maxAmmo = std::max(0, value2);
}

} // namespace bf
