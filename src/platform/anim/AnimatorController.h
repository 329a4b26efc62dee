#pragma once
// The state machine of one kind of animated figure (the player character, a zombie, a
// boss): its parameters, layers, states and transitions. Content authors it in code
// once; every Animator playing it shares it read-only and keeps its own values and
// times.
//
//     auto c = std::make_shared<AnimatorController>();
//     c->AddFloat("Speed_f");
//     c->AddBool("Death_b");
//     int base = c->AddLayer("Base Layer");
//     int idle = c->AddState(base, {.name = "Idle", .length = 2, .loop = true});
//     int run  = c->AddState(base, {.name = "Run_Static", .length = 0.7f, .loop = true});
//     int die  = c->AddState(base, {.name = "Death", .length = 1.2f});
//     c->AddTransition(base, idle, run,
//                      {.conditions = {{"Speed_f", AnimatorConditionMode::Greater, 0.5f}},
//                       .duration = 0.1f});
//     c->AddAnyStateTransition(base, die, {.conditions = {{"Death_b", AnimatorConditionMode::If}},
//                                          .canTransitionToSelf = false});
//
// Mistakes in authoring (an unknown parameter, a condition that does not fit the
// parameter's type, a duplicate name) are logged as errors and the offending item is
// left out, so the rest of the controller still works.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bf {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// If/IfNot test bools (If also triggers); Greater/Less test floats and integers;
// Equals/NotEqual test integers only, since exact float equality is a trap.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// The structs below are written with designated initializers; members without a
// default carry `{}` so that GCC 12 does not warn about the ones left out.

struct AnimatorParameter {
    std::string name{};
    uint32_t hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    std::string parameter{};
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;   // integers compare with the threshold rounded
    int index = -1;        // the parameter's index; filled by AddTransition
};

struct AnimatorTransition {
    std::vector<AnimatorCondition> conditions{}; // all must hold
    bool hasExitTime = false;
    // Normalised time of the source state from which the transition may fire. On a
    // looping state below 1 it is tested once per cycle, as the time crosses it.
    float exitTime = 1;
    float duration = 0;    // cross-fade in seconds; 0 switches at once
    float offset = 0;      // normalised time the destination starts from
    // Any-state transitions only: may fire while the layer is already in (or fading
    // into) the destination, restarting it.
    bool canTransitionToSelf = true;
    int destination = -1;  // filled by AddTransition / AddAnyStateTransition
};

struct AnimatorState {
    std::string name{};
    float length = 1;      // seconds of one cycle at speed 1
    bool loop = false;
    float speed = 1;
    std::string speedParameter{}; // a float parameter multiplying `speed`, or empty
    uint32_t hash = 0;          // filled by AddState
    int speedParameterIndex = -1;
    std::vector<AnimatorTransition> transitions{}; // tested in the order they were added
};

struct AnimatorLayer {
    std::string name{};
    float defaultWeight = 1;
    int defaultState = 0;  // the first state added, unless SetDefaultState says otherwise
    std::vector<AnimatorState> states{};
    std::vector<AnimatorTransition> anyStateTransitions{}; // tested before the state's own
};

class AnimatorController {
public:
    // The name hash that states and parameters are looked up by (32-bit FNV-1a).
    static constexpr uint32_t StringToHash(std::string_view name) {
        uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 16777619u;
        }
        return h;
    }

    // --- Parameters: each returns its index, or -1 (logged) for a duplicate name. ------
    int AddFloat(std::string name, float defaultValue = 0);
    int AddInteger(std::string name, int defaultValue = 0);
    int AddBool(std::string name, bool defaultValue = false);
    int AddTrigger(std::string name);

    // --- Layers, states, transitions: -1 / false (logged) when rejected. ---------------
    int AddLayer(std::string name, float defaultWeight = 1);
    int AddState(int layer, AnimatorState state);
    bool SetDefaultState(int layer, int state);
    bool AddTransition(int layer, int from, int to, AnimatorTransition transition);
    bool AddAnyStateTransition(int layer, int to, AnimatorTransition transition);

    // --- Lookups -----------------------------------------------------------------------
    int FindParameter(uint32_t hash) const;          // -1 if absent
    int FindLayer(std::string_view name) const;      // -1 if absent
    int FindState(int layer, uint32_t hash) const;   // -1 if absent or bad layer
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorLayer>& layers() const { return layers_; }

private:
    int AddParameter(AnimatorParameter parameter);
    bool Prepare(int layer, int to, AnimatorTransition& transition) const;
    bool ValidLayer(int layer, const char* what) const;
    bool ValidState(int layer, int state, const char* what) const;

    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
};

} // namespace bf
