#pragma once
// The weapon in a character's hand. It turns the fire and reload controls (or automatic
// fire) into shots through the holder's bullet emitter, counts the magazine (`currentAmmo`
// of `ammo`) and the reserve (`maxAmmo`), reloads while the character's layer-5 reload
// state plays, drives the weapon bools of the character's animator, lights and ends the
// flame of flame guns and switches the flashlight's light (the gun's child 0).
//
// Only the gun of the local player and bots' guns run the firing logic; an inactive gun
// (put away in the other slot) does nothing.
//
// [SECTION] Model      scene data set by the weapon templates
// [SECTION] State      ammunition, stats and the edge flags of the frame
//
// Gun.cpp has the frame; GunNetwork.cpp the messages that keep the other peers' copies in
// step; GunScope.cpp the local player's view through a sniper's scope.
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"

namespace bf {

class Animator;
class FlameCollision;
class GameObject;
class Laser;
class NetworkView;
class ParticleSystem;
class Player;
class SpawnBullet;

class Gun : public Component {
public:
    enum class TypeGun : int32_t {
        Handgun = 0, AutomaticGun = 1, Shotgun = 2, Sniper = 3, GrenadeGun = 4, FireGun = 5, FireGunHandgun = 6,
        Flashlight = 7
    };

    // --- [SECTION] Model -------------------------------------------------------------------
    int idGun = 0;
    TypeGun typeGun = TypeGun::AutomaticGun;
    int idTypeGunAnimation = 0; // "WeaponType_int"
    int idBullet = 0;           // index into the holder's SpawnBullet::bombList
    Ref<GameObject> spawnLocator, spawnLocatorMuzzleFlare, shellLocator;
    Ref<GameObject> scopeCamera;
    Ref<GameObject> flameThrowerVFX;
    Ref<FlameCollision> flameCollision; // the flame's trigger volume, burning with the flame
    Ref<GameObject> spinner;         // the minigun's barrels, turning while "FullAuto_b"

    // --- [SECTION] State -------------------------------------------------------------------
    Ref<Player> player;
    Ref<SpawnBullet> spawnBullet;
    Ref<Animator> animator;
    Ref<Laser> laser; // on the child "Laser": the aim line and the automatic-fire signal
    float timeFireGun = 0; // a bot's flame holds on at least kBotFlameHold seconds
    float lastFired = -1000;
    float damage = 0, fireRate = 1;
    int currentAmmo = 0, ammo = 0, maxAmmo = 0;
    bool isAutoFire = false;
    bool onceTimeAutoFire = false, onceTimeCurrentAmmo = false, onceTimeLoadAmmo = true, onceTimeButtonFire = false;
    bool isLoadAmmo = false;
    float tempAmmo = -1;
    bool isPickupGun = false;
    bool onceTimeSetupGun = true;
    bool onceTimeSetupButton = true, onceTimeSetupStatus = true, isUpdateOnline = true;
    bool isPressButtonFire = false, isPressButtonReload = false, isPressButtonAim = false;
    bool isAimingSniper = false;
    // Armed by a frame with (2) and without (1) aiming; 3 the once-per-gun reset at death.
    bool onceTimeIsAimingSniper1 = false, onceTimeIsAimingSniper2 = false, onceTimeIsAimingSniper3 = true;

    static constexpr int kWeaponLayer = 5; // the animator layer of shots and reloads
    static constexpr float kFlameStartLifetime = 0.65f;
    static constexpr float kFlameOutLifetime = 0.25f;
    static constexpr float kSpinDegreesPerSecond = 1440;
    static constexpr float kBotFlameHold = 0.75f;
    static constexpr float kDeathmatchScopeFar = 980;

    void OnPointerDownFire() { isPressButtonFire = true; }
    void OnPointerUpFire() { isPressButtonFire = false; }
    void ButtonReload() { isPressButtonReload = true; }

    // The offline stat formulas at `levelGun` (a bot's gun computes level 0), then the
    // hand-over of kind, damage and holder to the emitter.
    void SetupStatusGunOffline(int levelGun);

    bool IsFlameGun() const { return typeGun == TypeGun::FireGun || typeGun == TypeGun::FireGunHandgun; }
    bool IsFlashlight() const { return typeGun == TypeGun::Flashlight; }
    // The flame's particle start lifetime, 0 without a flame.
    float FlameLifetime() const;
    // One of the five reload states of layer 5.
    static bool IsReloadState(std::string_view state);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Expose(FieldRegistry::Builder<Gun>& f);

private:
    bool IsLocal() const;
    bool IsOnline() const;
    // Online: the owner of the local player's gun, or the master client for a bot's.
    bool Drives() const;
    void ApplyStats(const struct GunStats& stats);
    void SendSetupStatus();
    void SyncBools();
    void BindButtons();
    void SetupScope();
    // The aim toggle of the local player's sniper, after the firing logic (GunScope.cpp).
    void StepScope();
    void ResetScopeAtDeath();
    void ShowScope(bool on);
    void PlayShot();
    void FlameStart();
    void FlameEnd();
    void Light(bool on);
    void RegisterReceivers();
    // Receivers (GunNetwork.cpp).
    void SetupStatusGun(int idView, int levelGun);
    void RequestUpdateGun();
    void SyncAnimatorBool(int idView, const std::string& name, bool value);
    void PlayAnimation(int idView, const std::string& name, int layer, float time);
    void HandleFireGunStart(int idView);
    void HandleFireGunEnd(int idView);
    void HandleFlashlight(int idView, bool value);
    void SyncCurrentAmmoAndMaxAmmo(int idView, int value1, int value2);
    void Link();
    void HandToEmitter();
    void Attempt(bool autoFire);
    void ReadAutoFire();
    void ShowAmmo();
    void EmptyMagazine();
    void StopShooting();
    void StartReloadIfNeeded();
    void StartFlame();
    void EndFlame();
    void RunFlameEndings();
    bool FlameEndingStep();
    void SetLight(bool on);
    void SetBool(std::string_view name, bool value);
    ParticleSystem* Flame() const;

    int flameEndings_ = 0; // flame-ending sequences running; each shrinks the flame once a frame
    Ref<NetworkView> view_;
    bool sentReload_ = false, sentShoot_ = false, sentFullAuto_ = false; // temp1..3
};

} // namespace bf
