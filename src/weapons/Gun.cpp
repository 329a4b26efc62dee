/*
 * Runs a held weapon frame by frame. Update steps any flame endings, links the holder's animator
 * and bullet emitter, and does the one-time button, stat and scope set-up. Past the test of who
 * drives the gun, it turns the fire button or the laser's signal into Attempt calls, moves rounds
 * from reserve to magazine when a reload state begins, and steps the scope. Online, shots, flame
 * and light go out as messages; offline they act directly. The onceTime flags carry edges from one
 * frame to the next, so the order of the blocks matters.
 */
#include "weapons/Gun.h"

#include <array>

#include "character/Player.h"
#include "match/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"
#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"
#include "profile/Prefs.h"
#include "profile/StatFormula.h"
#include "weapons/FlameCollision.h"
#include "weapons/Laser.h"
#include "weapons/SpawnBullet.h"

namespace bf {

namespace {

constexpr std::array<std::string_view, 5> kReloadStates = {
    "Character_Auto_Reload", "Character_Auto_Reload 0", "Character_Shotgun_Reload",
    "Character_Rifle_Shoot_Reload 1", "Character_Handgun_Reload"};

struct ShotAnimation {
    std::string_view state; // empty: none
    float time = 0;
};

// Automatic guns, flame guns and the flashlight get an empty state, which makes PlayShot do
// nothing. GunNetwork.cpp's kShotStates must list the same four names, or peers drop the message.
ShotAnimation ShotOf(Gun::TypeGun type) {
    switch (type) {
    case Gun::TypeGun::Handgun: return {"Character_Auto_SingleShot", 0.25f};
    case Gun::TypeGun::Shotgun: return {"Character_Shotgun_Shoot", 0.25f};
    case Gun::TypeGun::Sniper: return {"Character_Rifle_Shoot_Reload", 0.14f};
    case Gun::TypeGun::GrenadeGun: return {"Character_RPG_Shoot", 0.6f};
    default: return {};
    }
}

// "Shoot_b" and "FullAuto_b" stay on while these fire.
bool HoldsShoot(Gun::TypeGun type) {
    return type == Gun::TypeGun::AutomaticGun || type == Gun::TypeGun::FireGun || type == Gun::TypeGun::FireGunHandgun;
}

} // namespace

// The match is exact: the sniper's shot "Character_Rifle_Shoot_Reload" is no reload, while the
// same name ending in " 1" is.
bool Gun::IsReloadState(std::string_view state) {
    for (std::string_view s : kReloadStates)
        if (s == state)
            return true;
    return false;
}

ParticleSystem* Gun::Flame() const {
    return flameThrowerVFX ? flameThrowerVFX->GetComponent<ParticleSystem>() : nullptr;
}

float Gun::FlameLifetime() const {
    ParticleSystem* flame = Flame();
    return flame ? flame->startLifetime : 0;
}

bool Gun::IsLocal() const { return player && player->isMainPlayer && !player->isBot; }

// Senders dereference view_ without a test of their own, relying on this check that it is set and
// has a non-zero id.
bool Gun::IsOnline() const { return player && player->isOnline() && view_ && view_->viewID() != 0; }

bool Gun::Drives() const {
    if (!player || !view_)
        return false;
    if (player->isBot) {
        auto* client = engine().Get<NetworkClient>();
        return client && client->isMasterClient();
    }
    return player->isMainPlayer && view_->isMine();
}

void Gun::SetupStatusGunOffline(int levelGun) {
    GunSetup setup{.idGun = idGun, .levelGun = levelGun, .isSniper = typeGun == TypeGun::Sniper,
                   .isBot = player && player->isBot, .isPickupGun = isPickupGun, .onceTimeSetupGun = onceTimeSetupGun};
    ApplyStats(StatFormula::Offline(setup));
}

// Only a result with firstLoad replaces the two ammunition counts and clears onceTimeSetupGun; any
// other leaves the rounds as they are. The hand-over comes last so that the emitter gets the new
// damage.
void Gun::ApplyStats(const GunStats& stats) {
    damage = stats.damage;
    fireRate = stats.fireRate;
    ammo = stats.ammo;
    if (stats.firstLoad) {
        currentAmmo = stats.firstLoad->currentAmmo;
        maxAmmo = stats.firstLoad->maxAmmo;
        onceTimeSetupGun = false;
    }
    HandToEmitter();
}

// The emitter is a component of the player, so both of a holder's guns share it and the last
// hand-over decides what it fires. OnEnable repeats it for that reason when a gun is taken in
// hand.
void Gun::HandToEmitter() {
    if (!spawnBullet)
        return;
    spawnBullet->bombType = idBullet;
    spawnBullet->damage = damage;
    spawnBullet->player = player.Get();
    spawnBullet->idGun = idGun;
}

// Called each frame, but each lookup runs only while its reference is still null. A gun's first
// OnEnable can come before the animator is known and then does nothing, so the weapon pose is also
// set here.
void Gun::Link() {
    if (!player)
        return;
    if (laser)
        laser->player = player.Get();
    if (!animator) {
        animator = player->GetComponent<Animator>();
        if (animator) {
            animator->SetInteger("WeaponType_int", idTypeGunAnimation);
            animator->Play("NoWeapon", kWeaponLayer, 0);
        }
    }
    if (!spawnBullet) {
        spawnBullet = player->GetComponent<SpawnBullet>();
        HandToEmitter();
    }
}

void Gun::Awake() {
    view_ = GetComponent<NetworkView>();
    if (Transform* point = transform().Find("Laser"))
        laser = point->gameObject().GetComponent<Laser>();
    RegisterReceivers();
}

void Gun::OnEnable() {
    if (!animator)
        return;
    HandToEmitter();
    animator->SetInteger("WeaponType_int", idTypeGunAnimation);
    animator->Play("NoWeapon", kWeaponLayer, 0);
}

// The flame is put out at once because an inactive gun gets no Update to finish its endings.
// Resetting the lifetime and the count keeps an old ending from shrinking the next flame.
void Gun::OnDisable() {
    isAimingSniper = false;
    if (IsFlameGun() && flameThrowerVFX) {
        if (ParticleSystem* flame = Flame())
            flame->startLifetime = kFlameStartLifetime;
        flameThrowerVFX->SetActive(false);
        flameEndings_ = 0;
    }
    if (IsFlashlight())
        SetLight(false);
}

void Gun::SetBool(std::string_view name, bool value) {
    if (animator)
        animator->SetBool(name, value);
}

void Gun::SetLight(bool on) { SetChildActive(this, 0, on); }

// Each shot of a flame gun calls this, and a flame that is still active, even one that is ending,
// is left alone. The lifetime is restored before activation because an ending has shrunk it.
void Gun::StartFlame() {
    if (!flameThrowerVFX || flameThrowerVFX->activeSelf())
        return;
    if (ParticleSystem* flame = Flame())
        flame->startLifetime = kFlameStartLifetime;
    flameThrowerVFX->SetActive(true);
    if (flameCollision)
        flameCollision->Light(damage, player.Get(), idGun);
}

// One step of a flame-ending sequence: shrink the flame, or put it out once it is small
// enough. False when the sequence is over.
bool Gun::FlameEndingStep() {
    // Flame() is non-null only when flameThrowerVFX is set, so the second test may dereference it.
    ParticleSystem* flame = Flame();
    if (!flame || !flameThrowerVFX->activeSelf())
        return false;
    if (flame->startLifetime > kFlameOutLifetime) {
        // The target 0.24 lies below kFlameOutLifetime, so the shrinking does reach the limit. A
        // single sequence goes 0.65, 0.507, 0.413 and so on; the ninth step gives about 0.2485 and
        // the tenth puts the flame out.
        flame->startLifetime = Mathf::Lerp(flame->startLifetime, 0.24f, 0.35f);
        return true;
    }
    flameThrowerVFX->SetActive(false);
    return false;
}

// A sequence takes its first step at once, then one step a frame. A flame that is out has
// nothing to end: a sequence started then would only shrink the next flame as it lights.
void Gun::EndFlame() {
    if (FlameEndingStep())
        ++flameEndings_;
}

void Gun::RunFlameEndings() {
    // The count is copied because the loop lowers flameEndings_. With two sequences, if the first
    // step puts the flame out, the second finds it inactive and ends too, leaving 0.
    const int running = flameEndings_;
    for (int i = 0; i < running; ++i)
        if (!FlameEndingStep())
            --flameEndings_;
}

void Gun::StopShooting() {
    if (IsFlameGun())
        FlameEnd();
    SetBool("FullAuto_b", false);
    SetBool("Shoot_b", false);
}

// Only raises the animator bool. The rounds move later, in Update, once the layer shows a reload
// state.
void Gun::StartReloadIfNeeded() {
    if (maxAmmo > 0 && currentAmmo < ammo && !IsFlashlight())
        SetBool("Reload_b", true);
}

// Expects a loaded magazine and no reload in progress; Update tests both. The bools are set before
// the rate test, so a held weapon keeps its firing pose between shots, and arming
// onceTimeCurrentAmmo lets EmptyMagazine stop the shooting once after the last round.
void Gun::Attempt(bool autoFire) {
    onceTimeCurrentAmmo = true;
    const bool holds = HoldsShoot(typeGun);
    SetBool("Shoot_b", holds);
    SetBool("FullAuto_b", holds);
    if (IsFlashlight() && !autoFire)
        Light(true);
    const float now = Time::time();
    if (!StatFormula::CanFire(now, lastFired, fireRate))
        return;
    lastFired = now;
    PlayShot();
    if (IsFlameGun()) {
        FlameStart();
    } else if (!IsFlashlight() && spawnBullet) {
        if (IsOnline())
            spawnBullet->FireOnline_RPC(idGun);
        else
            spawnBullet->Fire();
    }
    // Flame guns use a round per permitted shot, like the guns with bullets; the flashlight uses
    // none.
    if (!IsFlashlight())
        --currentAmmo;
}

// The laser's signal; a bot's lit flame keeps firing for at least kBotFlameHold seconds,
// whatever the signal does meanwhile.
void Gun::ReadAutoFire() {
    isAutoFire = laser && laser->isAutoFire;
    if (!player->isBot || !IsFlameGun())
        return;
    if (!flameThrowerVFX || !flameThrowerVFX->activeSelf()) {
        timeFireGun = 0;
        return;
    }
    timeFireGun += Time::deltaTime();
    if (timeFireGun < kBotFlameHold)
        isAutoFire = true;
    else
        timeFireGun = 0;
}

// Every gun of the local player adds its own entries and keeps them, bound to the gun so
// that a dropped gun's entries go quiet. The fire button is also the look stick; an event
// trigger beside it hears the same presses.
void Gun::BindButtons() {
    GameManager* match = GameManager::Instance;
    if (!match)
        return;
    if (Joystick* stick = match->fireButton.Get()) {
        GameObject& button = stick->gameObject();
        // An existing trigger is reused, so several guns can listen on the same button.
        EventTrigger* trigger = button.GetComponent<EventTrigger>();
        if (!trigger)
            trigger = button.AddComponent<EventTrigger>();
        trigger->AddListener(EventTriggerType::PointerDown, this, &Gun::OnPointerDownFire);
        trigger->AddListener(EventTriggerType::PointerUp, this, &Gun::OnPointerUpFire);
    }
    if (Button* reload = match->reloadButton.Get())
        reload->onClick.AddListener(this, &Gun::ButtonReload);
}

// Only the local player looks through a scope; deathmatch maps are seen to their far end.
void Gun::SetupScope() {
    if (!scopeCamera)
        return;
    if (!IsLocal()) {
        engine().Destroy(scopeCamera.Get());
        scopeCamera = nullptr;
        return;
    }
    GameManager* match = GameManager::Instance;
    Camera* camera = scopeCamera->GetComponent<Camera>();
    if (camera && match && match->modeGame == GameManager::ModeGame::Deathmatch)
        camera->farClipPlane = kDeathmatchScopeFar;
}

// Online the state is only sent here; the PlayAnimation receiver is what plays it.
void Gun::PlayShot() {
    const ShotAnimation shot = ShotOf(typeGun);
    if (shot.state.empty())
        return;
    if (IsOnline())
        rpc::Send<rpc::Gun::PlayAnimation>(*view_, shot.state, kWeaponLayer, shot.time);
    else if (animator)
        animator->Play(shot.state, kWeaponLayer, shot.time);
}

// The gun in hand keeps its slot's ammunition text current.
void Gun::ShowAmmo() {
    // tempAmmo starts at -1, so the first frame in hand writes the text even for an empty
    // magazine. While another gun is in hand it stays unchanged, and a count altered meanwhile
    // shows up on the return.
    if (currentAmmo == tempAmmo || player->currentGun != this)
        return;
    GameManager* match = GameManager::Instance;
    Text* text = nullptr;
    if (match)
        text = player->gun1 == this ? match->ammoText1.Get() : player->gun2 == this ? match->ammoText2.Get() : nullptr;
    if (text)
        text->text = AmmoLoad{currentAmmo, maxAmmo}.Text();
    tempAmmo = static_cast<float>(currentAmmo);
}

// Shooting is stopped once per emptying, but the reload is asked for on each call until a reload
// state plays.
void Gun::EmptyMagazine() {
    if (onceTimeCurrentAmmo) {
        StopShooting();
        onceTimeCurrentAmmo = false;
    }
    StartReloadIfNeeded();
}

void Gun::Update() {
    // Comes before the early returns so that a flame still dies down when the gun has no holder or
    // the match has disabled everything.
    RunFlameEndings();
    if (!player)
        return;
    if (GameManager::Instance && GameManager::Instance->isDisableAll)
        return;
    Link();
    // On every peer: the holder's "FullAuto_b" reaches the copies.
    if (spinner && animator && animator->GetBool("FullAuto_b"))
        spinner->transform().Rotate({0, 0, kSpinDegreesPerSecond * Time::deltaTime()});
    // The flag stays armed until the holder is the local player, so a gun without one binds
    // nothing.
    if (onceTimeSetupButton && IsLocal()) {
        onceTimeSetupButton = false;
        BindButtons();
    }
    // Online, the controller sends its level and each peer asks for the state; a request sets
    // isUpdateOnline on the receiving copy, which answers in its next Update. Offline the stats
    // are computed here, with level 0 for a bot.
    if (onceTimeSetupStatus) {
        onceTimeSetupStatus = false;
        if (IsOnline()) {
            SendSetupStatus();
            if (view_)
                rpc::Send<rpc::Gun::RequestUpdateGun>(*view_);
        } else {
            SetupStatusGunOffline(IsLocal() ? Prefs::Get(key::LevelWeapon[idGun]) : 0);
        }
        SetupScope();
    } else if (isUpdateOnline && IsOnline()) {
        SendSetupStatus();
    }
    // Cleared on both paths: the flag starts true, and the first set-up has already sent the
    // status.
    isUpdateOnline = false;
    if (player->isDeath) {
        ResetScopeAtDeath();
        return;
    }
    // Copies driven by another peer stop here, after the set-up and the spinning barrels. Offline,
    // the local player's gun and bots' guns go on.
    if (IsOnline() ? !Drives() : (!IsLocal() && !player->isBot))
        return;
    // Runs before the firing logic, so a bool changed further down goes out in the next frame.
    if (IsOnline())
        SyncBools();
    ReadAutoFire();

    isLoadAmmo = animator && IsReloadState(animator->GetLayerPose(kWeaponLayer).state);

    if (IsLocal()) {
        ShowAmmo();
        if (isPressButtonFire) {
            if (currentAmmo > 0 && !isLoadAmmo)
                Attempt(false);
            // Tested again rather than with an else because Attempt may have spent the last round:
            // going from 1 to 0 stops the shooting and asks for a reload in the same frame.
            if (currentAmmo <= 0 && !isLoadAmmo)
                EmptyMagazine();
        } else {
            onceTimeButtonFire = true;
        }
        // Must stay ahead of the automatic fire below, which can switch the bools back on in the
        // same frame when the button is up.
        if (onceTimeButtonFire) {
            if (IsFlameGun())
                FlameEnd();
            if (IsFlashlight())
                Light(false);
            SetBool("FullAuto_b", false);
            SetBool("Shoot_b", false);
            onceTimeButtonFire = false;
        }
        if (isPressButtonReload) {
            StartReloadIfNeeded();
            isPressButtonReload = false;
        }
    }

    if (isAutoFire) {
        if (!IsFlashlight()) {
            if (currentAmmo > 0 && !isLoadAmmo)
                Attempt(true);
            else if (!isLoadAmmo)
                EmptyMagazine();
        }
        onceTimeAutoFire = true;
    } else if (onceTimeAutoFire && !isPressButtonFire) {
        StopShooting();
        onceTimeAutoFire = false;
    }

    if (!isLoadAmmo) {
        onceTimeLoadAmmo = true;
    } else if (onceTimeLoadAmmo) {
        const int need = ammo - currentAmmo;
        if (maxAmmo < need) {
            currentAmmo += maxAmmo;
            maxAmmo = 0;
        } else {
            currentAmmo += need;
            maxAmmo -= need;
        }
        SetBool("Reload_b", false);
        onceTimeLoadAmmo = false;
    }
    StepScope();
}

// Registers identity, stats and counts; button and edge flags and the object references stay out.
void Gun::Expose(FieldRegistry::Builder<Gun>& f) {
    f.Field("idGun", &Gun::idGun)
        .Field("typeGun", &Gun::typeGun)
        .Field("idTypeGunAnimation", &Gun::idTypeGunAnimation)
        .Field("idBullet", &Gun::idBullet)
        .Field("currentAmmo", &Gun::currentAmmo)
        .Field("ammo", &Gun::ammo)
        .Field("maxAmmo", &Gun::maxAmmo)
        .Field("damage", &Gun::damage)
        .Field("fireRate", &Gun::fireRate)
        .Field("isLoadAmmo", &Gun::isLoadAmmo)
        .Field("lastFired", &Gun::lastFired);
}

} // namespace bf
