#pragma once
#include <vector>

#include "platform/core/Subsystem.h"

namespace bf {

class Animator;
class Engine;

// Advances every enabled Animator of one engine after Update and the sequences, by the
// frame's scaled time: a time scale of 0 freezes them all. Animators register
// themselves while enabled.
class AnimationSystem : public Subsystem {
public:
    explicit AnimationSystem(Engine& engine) : engine_(engine) {}

    void OnPostUpdate() override;

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    const std::vector<Animator*>& animators() const { return animators_; }

private:
    Engine& engine_;
    std::vector<Animator*> animators_; // enabled ones, in the order they were enabled
};

} // namespace bf
