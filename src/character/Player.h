#pragma once
// The one character class of the game: the local player's character, the characters of
// remote players and the bots all carry it. One class, written in files by concern:
//
//   Player.cpp          creation, the frame's order, the exported fields
//   PlayerMovement.cpp  sticks and buttons, gait, jump, ground and wall tests, sounds
//   PlayerCamera.cpp    camera wiring, sensitivity, aim, pitch, zoom, death view
//   PlayerHealth.cpp    spawn set-up, protection, the damage rule, zone and enemy
//                       volumes, bars, death and its aftermath
//   PlayerNetwork.cpp   the character's messages (RpcCatalogue.h, Player)
//
// The weapon half (slots, swapping, pickups, weapon cards, the re-broadcast to late
// joiners) needs the guns, which this library cannot see; it is written with them, in
// weapons/PlayerWeapons.cpp, PlayerPickup.cpp and PlayerWeaponCards.cpp. The character
// reaches it only through `weaponHalf`, the entry points the weapons library installs
// at game set-up (InstallWeaponHalf); without them a character carries no guns.
//
// The HUD controls, bars and the scene camera are fields the scene wires; the match
// controller is GameManager::Instance. Only the local player's character (and, online,
// only the one this peer owns) reads the controls.
//
// [SECTION] Movement   fields of the sticks, gait and jump
// [SECTION] Camera     sensor widths, pitch, anchors
// [SECTION] Health     health, armor, protection, death, kill credit
// [SECTION] HUD        the controls and bars, taken from the match controller
// [SECTION] Weapons    the two slots, the gun in hand, the ground gun in reach
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "match/MatchCharacter.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsTypes.h"

namespace bf {

class Animator;
class AudioClip;
class AudioSource;
class BotBrain;
class Button;
class Camera;
class CapsuleCollider;
class Collider;
class EventTrigger;
class ForceFieldEffect;
class GameManager;
class Gun;
class GunItem;
class IKPlayer;
class Image;
class Joystick;
class MainCamera;
class MatchRoomSetup;
class NetworkView;
class RectTransform;
class RenderTexture;
class Rigidbody;
class SkinPlayer;
class Text;

class Player : public MatchCharacter {
public:
    // Smoothing state of one horizontal velocity component.
    class SmoothVelocity {
    public:
        // Moves toward `target` with a critically damped spring over the physics step.
        float Update(float target, float smoothTime);
        void Current(float value) { _current = value; }
        float Current() const { return _current; }

    private:
        float _current = 0;
        float _currentVelocity = 0;
    };

    // --- [SECTION] Movement ------------------------------------------------------------
    bool isForMobile = true;
    float walkingSpeed = 3, runningSpeed = 7;
    float movementSmoothness = 0.07f;
    float jumpForce = 3.8f, extraJumpForce = 8;
    float rotationSpeedX = 100; // degrees a second at full stick; the stored sensitivity replaces it
    float rotationSpeedY = 50;  // upper limit of rotX
    float rotX = 0, rotY = 0;
    float offsetYCamera = 2;
    bool _isGrounded = false;
    bool isRuning = false, isWalking = false;
    bool isJump = false;
    bool isPressButtonJump = false, isPressButtonRun = false, isPressKeyRunning = false;
    Vector3 direction{0, 0, 0};
    SmoothVelocity _velocityX, _velocityZ;
    std::array<RaycastHit, 8> _groundCastResults{}, _wallCastResults{};
    Ref<CapsuleCollider> mainCollider;
    Ref<GameObject> listBodyCollider;
    bool onceTimeJump = true, onceTimeButtonUp = true;
    Ref<AudioSource> mainAudioSource, secondAudioSource;
    std::shared_ptr<const AudioClip> runningSound, WalkingSound, jumpSound;
    std::shared_ptr<const AudioClip> reloadAutomaticGunSound, reloadShotgunSound, reloadSniperSound, reloadRPGSound;
    bool onceTimeRunningSound = false, onceTimeWalkingSound = false, onceTimeJumpSound = false,
         onceTimeStopSound = false;

    // --- [SECTION] Camera --------------------------------------------------------------
    Ref<Camera> camera;
    Ref<MainCamera> mainCamera;
    Ref<GameObject> positionCamera, positionFocus, positionDeath;
    float minSensor = 40, maxSensor = 95, sensorForWalkF = 100, sensorForWalkB = 82, sensorForRun = 125;
    float smoothSensor = 0.2f, smoothSensorRun = 0.2f;
    float minBodyVertical = -0.6f, maxBodyVertical = 0.35f, bodyVerticalForRun = 0.26f;
    bool isAiming = false, isPressButtonAim = false;
    float tempRotationSpeedX = 0;
    Ref<GameObject> miniMapCamera, directionalLight;

    // --- [SECTION] Health --------------------------------------------------------------
    float hp = 100, maxHp = 100, armor = 100, maxArmor = 100;
    bool isMainPlayer = false, isBot = false;
    Ref<BotBrain> ai; // a bot's brain makes itself known here on its first frame
    std::string namePlayer;
    int idSkin = 0;
    bool isImmortal = false, onceTimeImmortal = true;
    float timeImmortal = 0, timeEffect = 0;
    Ref<GameObject> immortalEffect, skinMeshPlayer;
    bool onceTimeHpDeath = true, onceTimeDeath = true;
    Ref<Player> playerKill;
    int idGunKill = 0;
    bool isHeadshot = false;
    int numberKill = 0;
    float timeReduceHP = 0;
    // The battle royale zone, taken from the match controller (the damage is the
    // controller's damageForceField).
    Ref<ForceFieldEffect> forceField;
    float tempHP = 0, tempSP = 0;
    float timeSpawn = 0;
    float timeDamageLoop = 1;
    Ref<GameObject> team1Mark, team2Mark;

    // --- [SECTION] HUD (the match controller's, taken at spawn) --------------------------
    Ref<Joystick> joystickMovement, joystickRoateCamera, fireButton;
    Ref<Button> jumpButton, aimButton;
    Ref<EventTrigger> runButton;
    Ref<RectTransform> hpBar, spBar; // their parent's second child is the bar's text
    std::shared_ptr<RenderTexture> miniMapTexture; // the HUD's mini-map picture, drawn by miniMapCamera

    // --- [SECTION] Weapons (weapons/PlayerWeapons.cpp, PlayerPickup.cpp, PlayerWeaponCards.cpp)
    Ref<Gun> gun1, gun2;  // slot 1 (main) and slot 2 (sub)
    Ref<Gun> currentGun;  // the one in hand; the other is inactive
    std::vector<std::string> listGun;                 // "Guns/" templates by weapon id
    std::vector<Ref<GameObject>> listPositionGun;     // hand holders by weapon id
    bool isCanPickup = false;                         // inside a ground gun's trigger volume
    Ref<GunItem> gunCanPickup;
    int idGunPickup = -1;
    bool isPressButtonPickUp = false;
    bool isUpdateOnline = false; // online: a re-broadcast of the character's state is asked for
    bool firstTimeHandleUIGunMain1 = true, firstTimeHandleUIGunMain2 = true;

    // --- Lifecycle -----------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerStay(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    // --- Controls ------------------------------------------------------------------------
    void ButtonJump() { isPressButtonJump = true; }
    void OnPointerDownRun() { isPressButtonRun = true; }
    void OnPointerUpRun() { isPressButtonRun = false; }
    void ButtonAim() { isPressButtonAim = !isPressButtonAim; }
    void MoveCharacter();
    bool CheckCollisionsWithWalls(Vector3 velocity);
    void Jump();

    // --- Camera --------------------------------------------------------------------------
    // Makes the scene camera follow this character; removes the scene's own light.
    void WireCamera();
    float sensorWidth() const;

    // --- Health --------------------------------------------------------------------------
    // The one rule by which damage is split between armor and health.
    void ApplyDamage(float damage);
    // A hit from a weapon: skipped while protected; records the killer when fatal.
    void TakeHit(float damage, Player* shooter, int idGun, bool headshot);
    // "Hit" on layer 1 from `time` (online through "PlayAnimation").
    void PlayHit(float time = 0.4f);

    // --- Messages (PlayerNetwork.cpp) ----------------------------------------------------
    void SyncHP(int idView, float value);
    void SyncSP(int idView, float value);
    void SetDeath(int idView, int idViewPlayerKill, bool isHeadshotValue);
    void SetSkin(int idView, int id);
    void SyncNamePlayerAndID(int idView, const std::string& name, int id);
    void PlayAnimation(int idView, const std::string& name, int layer, float time);
    void SyncAnimatorFloat(int idView, const std::string& name, float value);
    void SyncAnimatorBool(int idView, const std::string& name, bool value);

    // --- [SECTION] Weapons -----------------------------------------------------------------
    // A gun of weapon `idGun` in `gun` (gun1 or gun2), in its holder at local zero; a
    // picked-up gun starts with the ground gun's counts. Offline and online.
    void CreateGun(Ref<Gun>& gun, int idGun, bool isPickupGun, int currentAmmo, int maxAmmo);
    void CreateGunOnline(Ref<Gun>& gun, int idGun, bool isPickupGun, int currentAmmo, int maxAmmo);
    // Slot 1 (typeGun 0) or slot 2 (1) in hand, offline; online the owner tells every peer.
    void SetupGun(Ref<Gun>& currentGun, int typeGun);
    void SetupGunOnline_RPC(int typeGun);
    // The weapon buttons: slot `id` in hand unless it already is or the gun in hand is
    // scoped. The toggles switch to the other slot.
    void SwapGunForMobile(int id);
    void SwapGunOnlineForMoblie(int id);
    void SwapGun();
    void SwapGunOnline();
    // The pickup buttons, and the exchange of the gun in hand for the ground gun in reach.
    void ButtonPickup() { isPressButtonPickUp = true; }
    void PickupGun(int idGun);
    void PickupGunOnline(int idGun);
    // The weapon cards of the local player's HUD: both slots, and the ground gun in reach.
    void HandleUIGunMain();
    void HandleUIGun1(int idAdjustPosition, Gun* gun, Image* backgroundGun, Text* nameGunText, Image* iconGunImage,
                      Text* ammoText);
    void HandleUIGun2(int idAdjustPosition, GunItem* gun, Image* backgroundGun, Text* nameGunText,
                      Image* iconGunImage, Text* ammoText);
    void HandleUIGunPickUp();
    // Messages (PlayerWeapons.cpp, PlayerPickup.cpp).
    void RequestUpdateGun() { isUpdateOnline = true; }
    void UpdateGunForPlayerOnline(int idView, int idViewGun, int type);
    void UpdateCurrentGunForPlayerOnline(int idView, int idViewCurrentGun, int idViewGun2);
    void HandlePickupGun(int idViewDestroy, int idGunDrop, float xPos, float yPos, float zPos, float yEuler,
                         int currentAmmo, int maxAmmo);

    // The weapon half's entry points, installed once per process by the weapons library.
    struct WeaponHalf {
        void (Player::*awake)() = nullptr;
        void (Player::*start)() = nullptr;
        void (Player::*update)() = nullptr;
        void (Player::*triggerEnter)(Collider*) = nullptr;
        void (Player::*triggerExit)(Collider*) = nullptr;
        void (Player::*remove)() = nullptr; // online, just before the character leaves the room
    };
    static WeaponHalf weaponHalf;
    static void InstallWeaponHalf(); // weapons/PlayerWeapons.cpp

    NetworkView* view() const;
    bool isOnline() const;
    // The local player alive and steering: the controls and movement run.
    bool isSteering() const;

    static void Expose(FieldRegistry::Builder<Player>& f);

private:
    // Movement
    void BindHud();
    void StepControls();
    void StepRunButton();
    void StepMovementStick();
    void SetGait(bool running, bool walking);
    void MoveSpeedToward(float target);
    void TestGround();
    void StepSounds();
    void SendAnimatorValues();
    // Camera
    void StepSensitivity();
    void StepAim();
    void StepPitch();
    void ZoomToward(float target, float factor);
    void StepIdleZoom();
    void StepTurning();
    void StepDeathView();
    void SetCameraOffsetY(float offset);
    // Health
    void SpawnSetup();
    void StepProtection();
    void StepZone();
    void StepDamageLoop();
    void StepBars();
    void StepDeathDetection();
    void StepDeathAftermath();
    void CreditKill();
    void ShowBar(RectTransform* bar, float value, float maximum);
    void EnterEnemyVolume(Collider* other);
    void TakeVolumeDamage(float damage);
    bool isAuthority() const; // local player, or a bot on the master client
    void RegisterReceivers();
    // Weapons
    void AwakeWeapons();
    void StartWeapons();
    void StepWeapons();
    void RemoveWeapons();
    void StepRebroadcast();
    void StepPickup();
    void BindWeaponButtons();
    void TakeInHand(Gun* chosen, Gun* other);
    void Swap(int id, bool online);
    Gun* Slot(int slot) const;
    Transform* GunHolder(int idGun) const; // null for an id without a model and holder
    void SeatGun(Ref<Gun>& gun, GameObject* go, Transform& holder, bool isPickupGun, int currentAmmo, int maxAmmo);
    int SlotInHand() const; // 0, 1, or -1 when neither slot is in hand
    void EnterGunVolume(Collider* other);
    void LeaveGunVolume(Collider* other);
    void ClearPickup();
    void ShowPickupPrompts(bool first, bool second);

    Ref<Rigidbody> body_;
    Ref<Animator> animator_;
    Ref<IKPlayer> ikPlayer_;
    Ref<SkinPlayer> skin_;
    Ref<NetworkView> view_;
    std::map<std::string, float, std::less<>> sentFloats_;
    std::map<std::string, bool, std::less<>> sentBools_;
    uint32_t lastWeaponState_ = 0; // layer 5, for the reload sounds
    bool removed_ = false;         // online: the removal after death was asked for
};

} // namespace bf
