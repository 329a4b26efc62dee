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
// The HUD controls, bars and the scene camera are fields the scene wires; the match
// controller is GameManager::Instance. Only the local player's character (and, online,
// only the one this peer owns) reads the controls.
//
// [SECTION] Movement   fields of the sticks, gait and jump
// [SECTION] Camera     sensor widths, pitch, anchors
// [SECTION] Health     health, armor, protection, death, kill credit
// [SECTION] HUD        the controls and bars, taken from the match controller
#include <array>
#include <map>
#include <memory>
#include <string>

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
class IKPlayer;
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

    // --- Lifecycle -----------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerStay(Collider* other) override;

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
    void TakeVolumeDamage(float damage);
    bool isAuthority() const; // local player, or a bot on the master client
    void RegisterReceivers();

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
