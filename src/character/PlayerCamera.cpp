// The local player's view: the scene camera follows the character's anchors, the sensor
// width widens and narrows with gait and aim, the vertical look bends the upper body
// (Body_Vertical_f, which the poser turns into the spine's pitch), and after death the
// camera moves to the death anchor.
#include <cmath>

#include "character/MainCamera.h"
#include "character/Player.h"
#include "match/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Joystick.h"
#include "profile/Prefs.h"
#include "profile/ProfileKeys.h"

namespace bf {

void Player::WireCamera() {
    GameManager* match = GameManager::Instance;
    if (!camera && match)
        camera = match->mainCamera;
    if (!mainCamera && camera)
        mainCamera = camera->GetComponent<MainCamera>();
    if (!mainCamera)
        mainCamera = engine().FindObjectOfType<MainCamera>();
    if (mainCamera && !camera)
        camera = mainCamera->GetComponent<Camera>();
    if (mainCamera) {
        mainCamera->player = this;
        mainCamera->positionCamera = positionCamera;
        mainCamera->positionFocus = positionFocus;
        mainCamera->positionDeath = positionDeath;
    }
    if (match)
        match->DestroyMainDirectionalLight();
}

float Player::sensorWidth() const { return camera ? camera->sensorSize.x : 0; }

// A stored value that is absent (0), not finite or not positive keeps the turning speed:
// a tampered store must not turn every rotation into NaN.
void Player::StepSensitivity() {
    const float stored = Prefs::Get(key::Sensitivity);
    if (!std::isfinite(stored) || stored <= 0 || stored == tempRotationSpeedX)
        return;
    rotationSpeedX = tempRotationSpeedX = stored;
}

void Player::ZoomToward(float target, float factor) {
    if (camera && camera->sensorSize.x != target)
        camera->sensorSize.x = Mathf::LerpUnclamped(camera->sensorSize.x, target, factor);
}

void Player::StepAim() {
    if (!camera)
        return;
    if (isPressButtonAim) {
        isAiming = true;
        if (camera->sensorSize.x != minSensor) {
            ZoomToward(minSensor, smoothSensor);
            camera->lensShift = {Mathf::LerpUnclamped(camera->lensShift.x, 0.09f, smoothSensor), 0};
        }
    } else {
        isAiming = false;
        if (camera->lensShift.x != 0)
            camera->lensShift = {Mathf::LerpUnclamped(camera->lensShift.x, 0, smoothSensor), 0};
    }
}

void Player::StepPitch() {
    rotX = Mathf::Clamp(rotX, 0.0f, rotationSpeedY);
    const float bend = isRuning ? Mathf::LerpUnclamped(animator_->GetFloat("Body_Vertical_f"), bodyVerticalForRun, 0.1f)
                                : Mathf::LerpUnclamped(maxBodyVertical, minBodyVertical, rotX / rotationSpeedY);
    animator_->SetFloat("Body_Vertical_f", bend);
}

void Player::StepIdleZoom() {
    if (!isAiming && !(isRuning && isWalking))
        ZoomToward(maxSensor, smoothSensor);
}

void Player::StepTurning() {
    const float dt = Time::deltaTime();
    for (const Ref<Joystick>* stick : {&joystickRoateCamera, &fireButton}) {
        if (!*stick)
            continue;
        rotX -= (*stick)->Vertical() * dt * rotationSpeedX;
        rotY += (*stick)->Horizontal() * dt * rotationSpeedX;
    }
}

void Player::SetCameraOffsetY(float offset) {
    if (mainCamera)
        mainCamera->offsetY = offset;
}

void Player::StepDeathView() {
    isPressButtonAim = false;
    isAiming = false;
    if (camera) {
        if (camera->lensShift.x != 0)
            camera->lensShift = {0, 0};
        if (camera->sensorSize.x != maxSensor)
            camera->sensorSize.x = maxSensor;
    }
    if (mainCamera)
        mainCamera->positionCamera = positionDeath;
}

} // namespace bf
