#pragma once
// Tells the player once a run, on screen, that progress will not be saved: the profile
// file was found but cannot be written (read-only), or cannot be used at all. The log
// says why in detail; this is the line a player sees, for a few seconds at the bottom of
// the first scene, kept across a scene change until it fades.
#include "platform/core/Subsystem.h"

namespace bf {

class Engine;

class ProfileNotice : public Subsystem {
public:
    static constexpr float kSeconds = 8;
    explicit ProfileNotice(Engine& engine) : engine_(engine) {}
    // The first scene of the run: shows the notice if the store will not save.
    void OnSceneLoaded(Scene& scene) override;

private:
    Engine& engine_;
    bool checked_ = false;
};

} // namespace bf
