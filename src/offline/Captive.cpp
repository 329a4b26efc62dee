/*
 * Holds a captive in its caged pose until isArrested is cleared from outside, then has its
 * navigation agent trail the local player. Touching a helicopter volume scores the rescue and sets
 * isDisable, which ends the following for good. Update does nothing while either flag is set, so
 * the two flags together decide whether the captive moves.
 */
#include "offline/Captive.h"

#include "content/Layers.h"
#include "match/GameManager.h"
#include "match/MatchCharacter.h"
#include "offline/WorldBars.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"

namespace bf {

using G = GameManager;

void Captive::Awake() {
    myTransform = &gameObject();
    animator = GetComponent<Animator>();
    agent = GetComponent<NavMeshAgent>();
}

void Captive::OnEnable() {
    if (!animator)
        return;
    animator->SetInteger("WeaponType_int", 0);
    animator->SetFloat("Head_Horizontal_f", 0);
    // A rescued captive takes the same pose again, since isDisable outlives a disable and
    // re-enable.
    if (isArrested || isDisable)
        animator->SetInteger("Animation_int", kCagedPose);
}

void Captive::Start() {
    if (Transform* canvas = transform().Find("Canvas"))
        MakeTouchTransparent(&canvas->gameObject());
}

void Captive::Update() {
    if (isArrested || isDisable)
        return;
    G* match = G::Instance;
    // Runs on the first frame after release: the player is looked up here once and kept as the
    // target for later orders.
    if (onceTime) {
        onceTime = false;
        MatchCharacter* player = match ? match->mainPlayer.Get() : nullptr;
        target = player ? &player->gameObject() : nullptr;
        if (animator)
            animator->SetInteger("Animation_int", 0);
        if (GameObject* hint = match ? ChildAt(match->offlineUI.Get(), 4, 2) : nullptr)
            hint->SetActive(true); // the Rescue panel's hint
    }
    time += Time::deltaTime();
    if (time < kFollowPeriod)
        return;
    // The clock restarts even without a target, so the next attempt is again a full period away.
    time = 0;
    if (!target)
        return;
    const Vector3 goal = target->transform().position();
    if (Vec3::Distance(transform().position(), goal) <= kStopDistance) {
        Stop();
    } else {
        if (agent && agent->isOnNavMesh()) {
            agent->SetDestination(goal);
            agent->SetSpeed(kFollowSpeed);
        }
        if (animator)
            animator->SetFloat("Speed_f", 0.3f);
    }
}

void Captive::Stop() {
    if (agent && agent->isOnNavMesh()) {
        // Aiming the agent at its own position replaces the old path; zero velocity removes the
        // remaining glide.
        agent->SetDestination(transform().position());
        agent->SetSpeed(0);
        agent->SetVelocity({0, 0, 0});
    }
    if (animator)
        animator->SetFloat("Speed_f", 0);
}

void Captive::OnTriggerEnter(Collider* other) {
    // The isDisable test keeps a second helicopter contact from counting and paying for the same
    // captive twice.
    if (isDisable || !other || other->gameObject().tag() != tag::Helicopter)
        return;
    if (G* match = G::Instance) {
        match->countRescue += 1;
        if (match->rescuePortalText)
            match->rescuePortalText->text = G::Counter(match->countRescue);
        match->money += 50;
        if (match->countRescue == match->maxRescue) {
            match->statusGame = G::StatusGame::End;
            match->isOfflineWin = true;
        }
    }
    if (animator)
        animator->SetInteger("Animation_int", kCagedPose);
    // Update gives no more orders once isDisable is set, so the last follow order must be
    // cancelled here.
    Stop();
    isDisable = true;
}

void Captive::Expose(FieldRegistry::Builder<Captive>& f) {
    f.Field("isArrested", &Captive::isArrested)
        .Field("isDisable", &Captive::isDisable)
        .Field("time", &Captive::time);
}

} // namespace bf
