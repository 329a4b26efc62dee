// The local player's sniper: while the aim toggle is on, the view is the gun's scope camera
// with the HUD drawn over it. Each change of the toggle switches the view once; a gun that
// has not yet had a frame without aiming does not enter the scope. Entering and leaving the
// scope both hide the gun's aiming line, so a sniper that has been scoped once shows none
// from then on. Bots' and remote players' guns lost their scope camera at set-up and never
// get here.
#include "character/Player.h"
#include "match/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Canvas.h"
#include "weapons/Gun.h"
#include "weapons/Laser.h"

namespace bf {

void Gun::StepScope() {
    if (typeGun != TypeGun::Sniper || !IsLocal())
        return;
    isPressButtonAim = player->isPressButtonAim;
    isAimingSniper = isPressButtonAim;
    if (isAimingSniper) {
        onceTimeIsAimingSniper2 = true;
        if (onceTimeIsAimingSniper1) {
            onceTimeIsAimingSniper1 = false;
            ShowScope(true);
        }
    } else {
        onceTimeIsAimingSniper1 = true;
        if (onceTimeIsAimingSniper2) {
            onceTimeIsAimingSniper2 = false;
            ShowScope(false);
        }
    }
}

void Gun::ResetScopeAtDeath() {
    if (typeGun != TypeGun::Sniper || !IsLocal() || !onceTimeIsAimingSniper3)
        return;
    onceTimeIsAimingSniper3 = false;
    ShowScope(false);
}

void Gun::ShowScope(bool on) {
    if (GameManager* match = GameManager::Instance) {
        if (match->canvas)
            match->canvas->sortingOrder = on ? GameManager::kScopeHudSortingOrder : GameManager::kHudSortingOrder;
        if (match->mainCamera)
            match->mainCamera->gameObject().SetActive(!on);
    }
    if (laser && laser->lr)
        laser->lr->SetEnabled(false);
    if (scopeCamera)
        scopeCamera->SetActive(on);
}

} // namespace bf
