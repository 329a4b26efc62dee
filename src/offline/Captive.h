#pragma once
// A captive of a Rescue mission, caged until a player touches its cage, then following
// the local player until it reaches a "Helicopter" volume. The last captive rescued wins
// the mission at once.
//
// Children: #0 its figure, #1 the cage (with its Cage), #2 the label canvas. Its
// animator plays the character controller ("Animation_int" 4 is the caged pose, hands up).
#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"

namespace bf {

class Animator;
class NavMeshAgent;

class Captive : public Component {
public:
    static constexpr float kFollowPeriod = 1, kStopDistance = 3, kFollowSpeed = 5;
    static constexpr int kCagedPose = 4;

    Ref<GameObject> myTransform;
    Ref<Animator> animator;
    Ref<NavMeshAgent> agent;
    Ref<GameObject> target;
    bool isArrested = true;
    bool onceTime = true;
    float time = 0;
    bool isDisable = false;

    void Awake() override;
    // The animator ints, on creation and on every re-enable (the caged pose while caged
    // or rescued).
    void OnEnable() override;
    void Start() override;
    // The release step, then a follow order once a second.
    void Update() override;
    void OnTriggerEnter(Collider* other) override;

    static void Expose(FieldRegistry::Builder<Captive>& f);

private:
    void Stop();
};

} // namespace bf
