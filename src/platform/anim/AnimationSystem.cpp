#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace bf {

void AnimationSystem::OnPostUpdate() {
    float dt = engine_.time().deltaTime;
    // Advancing calls no game code, so the list cannot change under the loop.
    for (Animator* animator : animators_)
        animator->Advance(dt);
}

void AnimationSystem::Register(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
        animators_.push_back(&animator);
}

void AnimationSystem::Unregister(Animator& animator) {
    std::erase(animators_, &animator);
}

} // namespace bf
