// Steering of the local player's character: the sticks and buttons, the gait and the
// locomotion values handed to the animator, the jump, the ground and wall sweeps, and the
// footstep, jump and reload sounds every copy plays.
#include <cmath>
#include <span>

#include "character/CharacterAnimator.h"
#include "character/MainCamera.h"
#include "character/Player.h"
#include "match/GameManager.h"
#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"

namespace bf {

namespace {

constexpr int kHitBoxLayer = 10;
constexpr float kRisingSpeed = 1.0f; // m/s up: leaving the ground, not standing on it

bool InState(const Animator& animator, int layer, std::initializer_list<const char*> states) {
    AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(layer);
    for (const char* s : states)
        if (info.IsName(s))
            return true;
    return false;
}

constexpr std::initializer_list<const char*> kJumpStates = {"Standing_Jump", "Walking_Jump", "Running_Jump"};
constexpr std::initializer_list<const char*> kWalkStates = {"Walk_Static", "WalkBack_Static", "WalkRight_Static",
                                                            "WalkLeft_Static"};

// The signed angle in degrees from (v, h) to (1, 0), counter-clockwise positive: 0 is
// forward, +90 left, -90 right, ±180 back. Rounded to 1e-4 degrees so that a stick at
// exactly 45° reads 45 and meets both boundary tests.
float StickAngle(float v, float h) {
    double a = std::atan2(-static_cast<double>(h), static_cast<double>(v)) * 180.0 / 3.14159265358979323846;
    return static_cast<float>(std::round(a * 1e4) / 1e4);
}

Vector2 StickOf(const Ref<Joystick>& stick) {
    return stick ? Vector2(stick->Horizontal(), stick->Vertical()) : Vector2(0, 0);
}

} // namespace

void Player::BindHud() {
    // The HUD is the scene's, held by the match controller; the local character takes it
    // when it spawns (what is already set, as in a bare test scene, stays).
    if (GameManager* match = GameManager::Instance) {
        // Fills only empty fields, and runs before the wiring below, so the listeners land on
        // whichever buttons the character ends up with.
        auto take = [](auto& mine, const auto& theirs) {
            if (!mine)
                mine = theirs;
        };
        take(joystickMovement, match->joystickMovement);
        take(joystickRoateCamera, match->joystickRoateCamera);
        take(fireButton, match->fireButton);
        take(jumpButton, match->jumpButton);
        take(aimButton, match->aimButton);
        take(runButton, match->runButton);
        take(hpBar, match->hpBar);
        take(spBar, match->spBar);
        take(miniMapTexture, match->miniMapTexture);
    }
    if (miniMapCamera)
        if (auto* mini = miniMapCamera->GetComponent<Camera>()) {
            mini->targetTexture = miniMapTexture;
            mini->SetEnabled(miniMapTexture != nullptr); // nothing to draw into without the HUD's picture
        }
    if (jumpButton) {
        jumpButton->onClick.RemoveAllListeners();
        jumpButton->onClick.AddListener(this, &Player::ButtonJump);
    }
    if (aimButton) {
        aimButton->onClick.RemoveAllListeners();
        aimButton->onClick.AddListener(this, &Player::ButtonAim);
    }
    // Entries of earlier characters stay; theirs are inert once those characters are gone.
    if (runButton) {
        runButton->AddListener(EventTriggerType::PointerDown, this, &Player::OnPointerDownRun);
        runButton->AddListener(EventTriggerType::PointerUp, this, &Player::OnPointerUpRun);
    }
}

// Runs one control step in a fixed order. SendAnimatorValues comes before the run, stick and jump
// steps, so what those set goes out on the next call. StepRunButton precedes StepMovementStick,
// which reads the isPressKeyRunning it leaves, and the decay toward 0 waits for both because
// either may set a gait.
void Player::StepControls() {
    Animator* anim = animator_.Get();
    if (!anim)
        return;
    // 1. A jump state reached clears the request.
    for (const char* s : kJumpStates)
        if (InState(*anim, 2, {s}) && anim->GetBool("Jump_b"))
            anim->SetBool("Jump_b", false);
    SendAnimatorValues();
    StepAim();
    StepPitch();
    StepRunButton();
    StepMovementStick();
    if (!isRuning && !isWalking)
        MoveSpeedToward(0);
    StepIdleZoom();
    transform().SetRotation(glm::angleAxis(glm::radians(rotY), Vector3(0, 1, 0)));
    // A press is used up here whether or not it is honoured: one made in the air is dropped, not
    // kept for the landing.
    if (isPressButtonJump) {
        if (_isGrounded)
            isJump = true;
        isPressButtonJump = false;
    }
    Jump();
    StepTurning();
}

void Player::SetGait(bool running, bool walking) {
    isRuning = running;
    isWalking = walking;
}

// Halfway toward `target`, unless already exactly there.
void Player::MoveSpeedToward(float target) {
    // Each call halves the remaining gap, per call and not per second: from 0 toward 1 it gives
    // 0.5, 0.75, 0.875.
    float speed = animator_->GetFloat("Speed_f");
    if (speed != target)
        animator_->SetFloat("Speed_f", speed + (target - speed) * 0.5f);
}

void Player::StepRunButton() {
    if (!isPressButtonRun) {
        // Arming onceTimeButtonUp lets StepMovementStick run its reset in this same control step,
        // which ends the run when the button is let go with the stick at rest.
        isPressKeyRunning = false;
        onceTimeButtonUp = true;
        return;
    }
    isPressKeyRunning = true;
    MoveSpeedToward(1);
    if (InState(*animator_, 0, {"Run_Static"})) {
        SetGait(true, false);
        rotX = rotationSpeedY * 0.42f;
        ZoomToward(sensorForRun, smoothSensorRun);
    } else {
        SetGait(false, true);
        // Pulls back from the step toward 1 just made, so until the animator enters Run_Static a
        // start from 0 gives 0.475, then 0.594, and levels off near 0.63. In Run_Static only the
        // pull toward 1 remains.
        MoveSpeedToward(0.45f);
        ZoomToward(sensorForWalkF, smoothSensorRun);
    }
}

void Player::StepMovementStick() {
    Vector2 stick = StickOf(joystickMovement);
    const float v = stick.y, h = stick.x;
    if (v != 0 && h != 0 && !isPressKeyRunning) {
        const float angle = StickAngle(v, h);
        if (angle >= -45 && angle <= 45) {
            SetGait(false, true);
            animator_->SetBool("WalkL", false);
            animator_->SetBool("WalkR", false);
            MoveSpeedToward(0.45f);
            ZoomToward(sensorForWalkF, smoothSensorRun);
        }
        if (angle <= -135 || angle >= 135) {
            SetGait(false, true);
            animator_->SetBool("WalkL", false);
            animator_->SetBool("WalkR", false);
            MoveSpeedToward(-0.45f);
            ZoomToward(sensorForWalkB, smoothSensorRun);
        }
        // The sectors share their edges, and the later block wins. With h = -0.5 and v = 0.5 the
        // angle is 45: the forward block runs first, then this one sets Speed_f to 0 and WalkL to
        // true.
        if (angle >= 45 && angle <= 135) {
            SetGait(false, true);
            animator_->SetFloat("Speed_f", 0);
            animator_->SetBool("WalkL", true);
            animator_->SetBool("WalkR", false);
            SetCameraOffsetY(offsetYCamera);
        }
        if (angle >= -135 && angle <= -45) {
            SetGait(false, true);
            animator_->SetFloat("Speed_f", 0);
            animator_->SetBool("WalkR", true);
            animator_->SetBool("WalkL", false);
            SetCameraOffsetY(offsetYCamera);
        }
    }
    if (v != 0 || h != 0) {
        onceTimeButtonUp = true;
    } else if (onceTimeButtonUp) {
        // While the run button is up, StepRunButton re-arms the flag, so this reset repeats as
        // long as the stick rests. While it is held, the reset runs at most once until the stick
        // moves, and isRuning survives because running needs no stick.
        isWalking = false;
        if (!isPressKeyRunning && isRuning) {
            rotX = rotationSpeedY * 0.42f;
            animator_->SetFloat("Body_Vertical_f", 0);
            isRuning = false;
        }
        animator_->SetBool("WalkL", false);
        animator_->SetBool("WalkR", false);
        SetCameraOffsetY(0);
        onceTimeButtonUp = false;
    }
}

void Player::Jump() {
    if (!_isGrounded || !isJump) {
        onceTimeJump = true;
        return;
    }
    if (!onceTimeJump)
        return;
    animator_->SetBool("Jump_b", true);
    // Cleared at take-off without waiting for a sweep: this blocks a second jump and switches on
    // the wall test, which works only in the air.
    _isGrounded = false;
    isJump = false;
    Vector2 stick = StickOf(joystickMovement);
    // The stick is taken in the character's own frame and turned into the world's. Its length is
    // evened out, so a slight tilt pushes as hard as a full one; a centred stick adds no sideways
    // push.
    Vector3 along = transform().rotation() * Vec3::Normalized({stick.x, 0, stick.y});
    if (body_) {
        body_->AddForce(Vector3(0, jumpForce, 0), ForceMode::Impulse);
        if (Vec3::SqrMagnitude(along) > 0)
            body_->AddForce(Vec3::Normalized(along) * extraJumpForce, ForceMode::Impulse);
    }
    onceTimeJump = false;
}

void Player::MoveCharacter() {
    if (!body_)
        return;
    Vector2 stick = StickOf(joystickMovement);
    direction = isPressButtonRun ? Vector3(0, 0, 1) : Vec3::Normalized({stick.x, 0, stick.y});
    Vector3 desired = transform().rotation() * direction * (isRuning ? runningSpeed : walkingSpeed);
    if (CheckCollisionsWithWalls(desired)) {
        // Both smoothers go to 0 and no force is added, so the body is not pressed against the
        // wall and its speed builds up anew afterwards.
        _velocityX.Current(0);
        _velocityZ.Current(0);
        return;
    }
    const float sx = _velocityX.Update(desired.x, movementSmoothness);
    const float sz = _velocityZ.Update(desired.z, movementSmoothness);
    Vector3 v = body_->velocity();
    // Adds just the difference from the present velocity, so the horizontal speed becomes the
    // smoothed one whatever the mass: 3 wanted with 1 present adds 2. The y part is 0, leaving
    // jump and fall to physics.
    body_->AddForce({sx - v.x, 0, sz - v.z}, ForceMode::VelocityChange);
}

bool Player::CheckCollisionsWithWalls(Vector3 velocity) {
    if (!isMainPlayer || _isGrounded || !mainCollider)
        return false;
    const float r = mainCollider->radius();
    const Bounds b = mainCollider->bounds();
    // Offset from the capsule's middle to the centre of each rounded end: height 1.8 and radius
    // 0.3 give 0.6. The sweep covers r * 0.04, here 0.012, so only a wall practically touching
    // counts.
    const Vector3 half(0, mainCollider->height() / 2 - r, 0);
    const int n = Physics::CapsuleCastNonAlloc(b.center + half, b.center - half, r, Vec3::Normalized(velocity),
                                               std::span(_wallCastResults), r * 0.04f, Physics::AllLayers,
                                               QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i) {
        Collider* c = _wallCastResults[static_cast<size_t>(i)].collider.Get();
        if (c && c != mainCollider.Get() && c->gameObject().layer() != kHitBoxLayer) {
            _wallCastResults.fill({});
            return true;
        }
    }
    return false;
}

// A body still rising from its jump keeps touching the ground for a physics step or two;
// that contact must not make it grounded again, or a second jump would pass in the air.
void Player::TestGround() {
    if (!isSteering() || !mainCollider || (body_ && body_->velocity().y > kRisingSpeed))
        return;
    const Bounds b = mainCollider->bounds();
    // Slightly narrower than the collider, so a wall brushing its side is not taken for ground.
    const float radius = b.extents.x - 0.01f;
    // The sphere's lowest point ends half a radius below the collider. Extents of 0.31 and 0.9
    // give radius 0.3 and distance 0.75, so it reaches 1.05 below the centre, 0.15 past the feet.
    const int n = Physics::SphereCastNonAlloc(b.center, radius, Vec3::down, std::span(_groundCastResults),
                                              b.extents.y - radius * 0.5f, Physics::AllLayers,
                                              QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i) {
        Collider* c = _groundCastResults[static_cast<size_t>(i)].collider.Get();
        if (c && c != mainCollider.Get() && c->gameObject().layer() != kHitBoxLayer) {
            _groundCastResults.fill({});
            // A miss leaves the flag as it was: this method only raises it, and Jump lowers it.
            _isGrounded = true;
            return;
        }
    }
}

void Player::OnCollisionEnter(const Collision&) { TestGround(); }
void Player::OnCollisionStay(const Collision&) { TestGround(); }

// Only the owner of an online character sends, and a value goes out when it is new or differs from
// the last one sent; a Speed_f still closing on its target therefore goes out every step. A name
// added here must also pass Streamed in PlayerNetwork.cpp, or receivers ignore it.
void Player::SendAnimatorValues() {
    if (!isOnline() || !view_ || !view_->isMine())
        return;
    for (const char* name : {"Body_Vertical_f", "Speed_f"}) {
        const float value = animator_->GetFloat(name);
        auto it = sentFloats_.find(name);
        if (it == sentFloats_.end() || it->second != value) {
            sentFloats_[name] = value;
            rpc::Send<rpc::Player::SyncAnimatorFloat>(*view_, name, value);
        }
    }
    for (const char* name : {"WalkL", "WalkR", "Jump_b"}) {
        const bool value = animator_->GetBool(name);
        auto it = sentBools_.find(name);
        if (it == sentBools_.end() || it->second != value) {
            sentBools_[name] = value;
            rpc::Send<rpc::Player::SyncAnimatorBool>(*view_, name, value);
        }
    }
}

// Reads animator states and not input, so it also works on copies driven by streamed values. The
// three footstep flags act as one: entering a branch sets its own and clears the others, so a clip
// starts once per change of gait.
void Player::StepSounds() {
    if (!animator_ || !mainAudioSource)
        return;
    const Animator& anim = *animator_;
    if (InState(anim, 0, {"Run_Static"})) {
        if (!onceTimeRunningSound) {
            mainAudioSource->clip = runningSound;
            mainAudioSource->Play();
            onceTimeRunningSound = true;
            onceTimeWalkingSound = false;
            onceTimeStopSound = false;
        }
    } else if (InState(anim, 0, kWalkStates)) {
        if (!onceTimeWalkingSound) {
            mainAudioSource->clip = WalkingSound;
            mainAudioSource->Play();
            onceTimeWalkingSound = true;
            onceTimeRunningSound = false;
            onceTimeStopSound = false;
        }
    } else if (!onceTimeStopSound) {
        mainAudioSource->Stop();
        onceTimeRunningSound = onceTimeWalkingSound = false;
        onceTimeStopSound = true;
    }
    if (!secondAudioSource)
        return;
    // The flag drops only when layer 2 has left all three jump states, so passing from one to
    // another does not replay the clip.
    if (InState(anim, 2, kJumpStates)) {
        if (!onceTimeJumpSound) {
            secondAudioSource->clip = jumpSound;
            secondAudioSource->Play();
            onceTimeJumpSound = true;
        }
    } else {
        onceTimeJumpSound = false;
    }
    // Reload gestures of the weapon layer, once per entry.
    const AnimatorStateInfo weapon = anim.GetCurrentAnimatorStateInfo(5);
    // A changed state hash marks the entry. It is stored for states without a sound too, so
    // leaving a reload and coming back plays it again.
    if (weapon.shortNameHash != lastWeaponState_) {
        lastWeaponState_ = weapon.shortNameHash;
        std::shared_ptr<const AudioClip> clip;
        if (weapon.IsName("Character_Auto_Reload") || weapon.IsName("Character_Auto_Reload 0") ||
            weapon.IsName("Character_Handgun_Reload"))
            clip = reloadAutomaticGunSound;
        else if (weapon.IsName("Character_Shotgun_Reload"))
            clip = reloadShotgunSound;
        else if (weapon.IsName("Character_Rifle_Shoot_Reload") || weapon.IsName("Character_Rifle_Shoot_Reload 1"))
            clip = reloadSniperSound;
        else if (weapon.IsName("Character_RPG_Shoot"))
            clip = reloadRPGSound;
        const int kind = anim.GetInteger("WeaponType_int");
        // These two weapon types stay silent even when they pass through one of the states above.
        if (clip && kind != kWeaponTypeFlame && kind != kWeaponTypeFlashlight)
            secondAudioSource->PlayOneShot(clip);
    }
}

} // namespace bf
