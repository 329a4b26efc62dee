#pragma once
// Plays an AnimatorController on one object: keeps its parameter values and, per layer,
// the current state, its normalised time and any cross-fade in progress. The engine's
// AnimationSystem advances it once a frame after Update, so values set in Update take
// effect in the same frame.
//
// [SECTION] Controller    SetController, speed, keepAnimatorStateOnDisable
// [SECTION] Parameters    SetFloat/SetInteger/SetBool/SetTrigger/ResetTrigger, Get...
// [SECTION] States        Play, CrossFade, Get...AnimatorStateInfo, IsInTransition
// [SECTION] Layers        layerCount, GetLayerIndex, Set/GetLayerWeight, GetLayerPose
//
// Names that the controller does not know (or of the wrong kind) log one warning per
// animator and name, and change nothing.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorLayerPose.h"
#include "platform/anim/AnimatorStateInfo.h"
#include "platform/core/Component.h"

namespace bf {

class Animator : public Component {
public:
    // --- [SECTION] Controller ----------------------------------------------------------
    float speed = 1; // multiplies the playback of every layer; 0 freezes the animator
    // Off (the default): disabling the animator puts every parameter and layer back to
    // the controller's defaults. On: it resumes where it stopped.
    bool keepAnimatorStateOnDisable = false;

    // Starts every layer in its default state with default parameters.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // --- [SECTION] Parameters ----------------------------------------------------------
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    // Stays set until a transition that tests it fires, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;   // 0 for an unknown name
    int GetInteger(std::string_view name) const;   // 0 for an unknown name
    bool GetBool(std::string_view name) const;     // bools and triggers; false if unknown

    // --- [SECTION] States --------------------------------------------------------------
    // Switches `layer` to the state at once, cancelling any cross-fade. Layer -1 picks
    // the first layer that has the state. A negative normalisedTime keeps the time when
    // the state is already the one playing, and starts from 0 otherwise.
    void Play(std::string_view state, int layer = -1, float normalizedTime = -1);
    void Play(uint32_t stateHash, int layer = -1, float normalizedTime = -1);
    // Fades from the current state into `state` over `duration` seconds.
    void CrossFade(std::string_view state, float duration, int layer = -1, float normalizedTime = -1);
    void CrossFade(uint32_t stateHash, float duration, int layer = -1, float normalizedTime = -1);
    // During a cross-fade the current state is the one fading out.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state fading in; empty (hash 0) when not in a cross-fade.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // --- [SECTION] Layers --------------------------------------------------------------
    int layerCount() const { return static_cast<int>(layers_.size()); }
    int GetLayerIndex(std::string_view name) const; // -1 if absent
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);   // clamped to 0..1
    AnimatorLayerPose GetLayerPose(int layer) const;

    // Moves every layer on by `deltaTime` seconds (times `speed`) and fires the
    // transitions whose conditions hold, layer by layer. The AnimationSystem calls it.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Layer {
        int state = -1;        // -1 only for a layer without states
        float time = 0;        // normalised
        int next = -1;         // state fading in, or -1
        float nextTime = 0;
        float fadeElapsed = 0;
        float fadeDuration = 0;
        float weight = 1;
    };

    void Reset();
    // The parameter's index, or -1 after warning (unknown, or not one of `types`).
    int Parameter(std::string_view name, std::initializer_list<AnimatorParameterType> types,
                  const char* call) const;
    // The layer that has the state (any layer when `layer` is -1), or -1 after warning.
    int LayerOf(uint32_t stateHash, std::string_view name, int layer, int* state, const char* call) const;
    bool ValidLayer(int layer, const char* call) const;
    void Warn(const std::string& key, const std::string& message) const;
    void StartPlay(int layer, int state, float normalizedTime);
    void StartFade(int layer, int state, float duration, float normalizedTime);
    void AdvanceLayer(int index, float dt);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Fire(int index, const AnimatorTransition& t);
    float StateSpeed(const AnimatorState& s) const;
    AnimatorStateInfo Info(int layer, int state, float time) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::vector<Layer> layers_;
    mutable std::unordered_set<std::string> warned_;
};

} // namespace bf
