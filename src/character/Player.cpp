/*
 * Creates a character and runs its frame, leaving the work to step methods written by concern.
 * Awake finds the components and registers the message receivers, Start runs the spawn set-up, and
 * Update and FixedUpdate then call the steps in a fixed order. Two tests decide what a copy may
 * do: isSteering for controls and movement, isAuthority for state that is sent to the others. The
 * weapon entry points are static, so one installation serves all characters, and each is tested
 * for null before its call.
 */
#include "character/Player.h"

#include "character/IKPlayer.h"
#include "character/SkinPlayer.h"
#include "match/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Cursor.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace bf {

Player::WeaponHalf Player::weaponHalf;

float Player::SmoothVelocity::Update(float target, float smoothTime) {
    // The velocity is kept between calls because the spring needs it to continue smoothly; the
    // step is the fixed one, so call this from the physics step.
    _current = Mathf::SmoothDamp(_current, target, _currentVelocity, smoothTime, Time::fixedDeltaTime());
    return _current;
}

void Player::Awake() {
    body_ = GetComponent<Rigidbody>();
    animator_ = GetComponent<Animator>();
    ikPlayer_ = GetComponent<IKPlayer>();
    skin_ = GetComponent<SkinPlayer>();
    view_ = GetComponent<NetworkView>();
    if (!mainCollider)
        mainCollider = GetComponent<CapsuleCollider>();
    // The body boxes overlap the character's own capsule, so without this the two would push
    // against each other.
    if (mainCollider && listBodyCollider)
        for (Transform* box : listBodyCollider->transform().children())
            if (auto* collider = box->gameObject().GetComponent<Collider>())
                Physics::IgnoreCollision(mainCollider.Get(), collider);
    RegisterReceivers();
    if (weaponHalf.awake)
        (this->*weaponHalf.awake)();
}

void Player::Start() {
    Cursor::SetVisible(true);
    if (animator_)
        animator_->SetFloat("Body_Vertical_f", -0.06f);
    // 42% of the pitch range: 21 with the default limit of 50. StepPitch clamps rotX to 0 up to
    // that limit.
    rotX = rotationSpeedY * 0.42f;
    rotY = transform().eulerAngles().y;
    // SpawnSetup decides isMainPlayer, so it comes before the weapon half's start.
    SpawnSetup();
    if (weaponHalf.start)
        (this->*weaponHalf.start)();
}

NetworkView* Player::view() const { return view_.Get(); }

bool Player::isOnline() const {
    GameManager* match = GameManager::Instance;
    return match && match->statusNetwork == GameManager::StatusNetwork::Online;
}

// Offline the main player needs no network view; online the view must exist and be this peer's.
bool Player::isSteering() const {
    if (!isMainPlayer || isDeath)
        return false;
    return !isOnline() || (view_ && view_->isMine());
}

// Unlike isSteering this stays true after death, so the owner can still send its last values. A
// bot has an authority only online, on the master client.
bool Player::isAuthority() const {
    if (isMainPlayer)
        return !isOnline() || (view_ && view_->isMine());
    auto* client = engine().Get<NetworkClient>();
    return isBot && isOnline() && client && client->isMasterClient();
}

// The frame in the order the character's parts depend on each other: protection first
// (it runs for every copy), then the local player's controls and camera, then health,
// death and the sounds every copy plays.
void Player::Update() {
    StepProtection();
    // Protection has already advanced at this point, so it runs out even while everything else is
    // disabled.
    GameManager* match = GameManager::Instance;
    if (match && match->isDisableAll)
        return;
    if (isMainPlayer)
        StepSensitivity();
    if (isSteering())
        StepControls();
    else if (isMainPlayer && isDeath)
        StepDeathView();
    StepZone();
    StepBars();
    // Offline the detection sets isDeath itself, so the aftermath below begins in the same frame.
    StepDeathDetection();
    if (isDeath)
        StepDeathAftermath();
    if (weaponHalf.update)
        (this->*weaponHalf.update)();
    StepSounds();
}

void Player::FixedUpdate() {
    GameManager* match = GameManager::Instance;
    if ((match && match->isDisableAll) || !isSteering())
        return;
    MoveCharacter();
}

// Enemy volumes (PlayerHealth.cpp) and ground guns (the weapon half).
void Player::OnTriggerEnter(Collider* other) {
    EnterEnemyVolume(other);
    if (weaponHalf.triggerEnter)
        (this->*weaponHalf.triggerEnter)(other);
}

void Player::OnTriggerExit(Collider* other) {
    if (weaponHalf.triggerExit)
        (this->*weaponHalf.triggerExit)(other);
}

void Player::Expose(FieldRegistry::Builder<Player>& f) {
    f.Field("hp", &Player::hp)
        .Field("maxHp", &Player::maxHp)
        .Field("armor", &Player::armor)
        .Field("maxArmor", &Player::maxArmor)
        .Field("isMainPlayer", &Player::isMainPlayer)
        .Field("isBot", &Player::isBot)
        .Field("idTeam", &Player::idTeam)
        .Field("isDeath", &Player::isDeath)
        .Field("isImmortal", &Player::isImmortal)
        .Field("namePlayer", &Player::namePlayer)
        .Field("idSkin", &Player::idSkin)
        .Field("numberKill", &Player::numberKill)
        .Field("isRuning", &Player::isRuning)
        .Field("isWalking", &Player::isWalking)
        .Field("_isGrounded", &Player::_isGrounded)
        .Field("rotX", &Player::rotX)
        .Field("rotY", &Player::rotY)
        .Field("sensorWidth", &Player::sensorWidth)
        .Field("isAiming", &Player::isAiming)
        .Field("isPressButtonAim", &Player::isPressButtonAim);
}

} // namespace bf
