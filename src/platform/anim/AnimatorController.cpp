/*
 * Assembles an animation state machine one item at a time, checking each item before it is stored.
 * Accepted items are appended to vectors and known by their index from then on; nothing here
 * removes or reorders them, so the indexes stay valid. Names in states and transitions are
 * resolved to parameter indexes at the moment of adding. Calls therefore have to run in order:
 * parameters and layers first, then states, then the transitions between them. A rejected item is
 * logged and leaves the stored data as it was.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

namespace bf {

namespace {
const char* TypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "integer";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
    }
    // The switch covers all four enumerators, so only a value cast from outside the enum gets
    // here.
    return "?";
}

// Decides whether a condition can be tested on a parameter of this type; Prepare drops the whole
// transition when it cannot. Greater on a bool fails, for example, and so does Equals on a float.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    switch (mode) {
    case M::If: return type == T::Bool || type == T::Trigger;
    case M::IfNot: return type == T::Bool; // a trigger is only ever waited for
    case M::Greater:
    case M::Less: return type == T::Float || type == T::Int;
    case M::Equals:
    case M::NotEqual: return type == T::Int;
    }
    return false;
}
} // namespace

// The four typed Add functions all end here. The hash is computed from the name, overwriting
// whatever the struct carried, so lookups by hash always agree with the stored name.
int AnimatorController::AddParameter(AnimatorParameter parameter) {
    parameter.hash = StringToHash(parameter.name);
    if (parameter.name.empty()) {
        spdlog::error("AnimatorController: a parameter needs a name");
        return -1;
    }
    // The comparison is on hashes alone, so two different names that share a 32-bit hash are
    // refused too: FindParameter could only ever reach the first of them. The message tells a
    // repeated name from such a clash.
    if (int existing = FindParameter(parameter.hash); existing >= 0) {
        spdlog::error("AnimatorController: parameter '{}' {} (its hash equals that of '{}'); "
                      "the second one is ignored",
                      parameter.name,
                      parameters_[existing].name == parameter.name ? "is declared twice" : "clashes",
                      parameters_[existing].name);
        return -1;
    }
    parameters_.push_back(std::move(parameter));
    return static_cast<int>(parameters_.size()) - 1;
}

int AnimatorController::AddFloat(std::string name, float defaultValue) {
    return AddParameter({.name = std::move(name), .type = AnimatorParameterType::Float,
                         .defaultFloat = defaultValue});
}

int AnimatorController::AddInteger(std::string name, int defaultValue) {
    return AddParameter({.name = std::move(name), .type = AnimatorParameterType::Int,
                         .defaultInt = defaultValue});
}

int AnimatorController::AddBool(std::string name, bool defaultValue) {
    return AddParameter({.name = std::move(name), .type = AnimatorParameterType::Bool,
                         .defaultBool = defaultValue});
}

int AnimatorController::AddTrigger(std::string name) {
    return AddParameter({.name = std::move(name), .type = AnimatorParameterType::Trigger});
}

int AnimatorController::AddLayer(std::string name, float defaultWeight) {
    // Layers are compared by their text, unlike parameters and states, which go by hash.
    if (FindLayer(name) >= 0) {
        spdlog::error("AnimatorController: layer '{}' is declared twice; the second one is ignored",
                      name);
        return -1;
    }
    AnimatorLayer layer;
    layer.name = std::move(name);
    // std::clamp would pass NaN through, because every comparison with it is false, so NaN is
    // caught first and becomes 1. Other values are pulled into range: 1.5 becomes 1 and -0.2
    // becomes 0.
    layer.defaultWeight = std::isnan(defaultWeight) ? 1.0f : std::clamp(defaultWeight, 0.0f, 1.0f);
    layers_.push_back(std::move(layer));
    return static_cast<int>(layers_.size()) - 1;
}

bool AnimatorController::ValidLayer(int layer, const char* what) const {
    if (layer >= 0 && layer < static_cast<int>(layers_.size()))
        return true;
    spdlog::error("AnimatorController: {} names layer {}, but there are {} layers; call AddLayer first",
                  what, layer, layers_.size());
    return false;
}

int AnimatorController::AddState(int layer, AnimatorState state) {
    if (!ValidLayer(layer, "AddState"))
        return -1;
    // The reference stays valid because nothing below adds a layer, which could move the vector's
    // elements.
    AnimatorLayer& l = layers_[layer];
    state.hash = StringToHash(state.name);
    if (state.name.empty()) {
        spdlog::error("AnimatorController: a state of layer '{}' needs a name", l.name);
        return -1;
    }
    if (int existing = FindState(layer, state.hash); existing >= 0) {
        spdlog::error("AnimatorController: layer '{}' already has a state '{}' (same name hash as '{}'); "
                      "the second one is ignored",
                      l.name, state.name, l.states[existing].name);
        return -1;
    }
    // Written as !(length > 0) so that NaN is refused along with zero and negative lengths; length
    // <= 0 would let it pass. Speed only has to be finite, so zero and negative speeds are
    // accepted.
    if (!(state.length > 0) || !std::isfinite(state.length) || !std::isfinite(state.speed)) {
        spdlog::error("AnimatorController: state '{}' needs a finite length above 0 and a finite speed "
                      "(got length {}, speed {})",
                      state.name, state.length, state.speed);
        return -1;
    }
    // The name is looked up once here and kept as an index, which is why the parameter must
    // already exist when the state is added.
    if (!state.speedParameter.empty()) {
        state.speedParameterIndex = FindParameter(StringToHash(state.speedParameter));
        if (state.speedParameterIndex < 0 ||
            parameters_[state.speedParameterIndex].type != AnimatorParameterType::Float) {
            spdlog::error("AnimatorController: state '{}' multiplies its speed by '{}', which is not a "
                          "float parameter; add it with AddFloat before the state",
                          state.name, state.speedParameter);
            return -1;
        }
    }
    state.transitions.clear(); // transitions are added with AddTransition, checked there
    l.states.push_back(std::move(state));
    return static_cast<int>(l.states.size()) - 1;
}

// The layer is checked first because the state test reads layers_[layer]. A layer with three
// states accepts 0 to 2. `what` only names the caller in the log.
bool AnimatorController::ValidState(int layer, int state, const char* what) const {
    if (!ValidLayer(layer, what))
        return false;
    if (state >= 0 && state < static_cast<int>(layers_[layer].states.size()))
        return true;
    spdlog::error("AnimatorController: {} names state {} of layer '{}', which has {} states",
                  what, state, layers_[layer].name, layers_[layer].states.size());
    return false;
}

bool AnimatorController::SetDefaultState(int layer, int state) {
    if (!ValidState(layer, state, "SetDefaultState"))
        return false;
    layers_[layer].defaultState = state;
    return true;
}

// Shared check for both kinds of transition. It changes nothing in the controller; it fills in the
// condition indexes and the destination on the caller's own copy. When it fails, some indexes may
// already be filled, but the callers then discard that copy.
bool AnimatorController::Prepare(int layer, int to, AnimatorTransition& transition) const {
    if (!ValidState(layer, to, "a transition's destination"))
        return false;
    const AnimatorLayer& l = layers_[layer];
    const std::string& dest = l.states[to].name;
    if (transition.conditions.empty() && !transition.hasExitTime) {
        spdlog::error("AnimatorController: the transition to '{}' on layer '{}' has neither conditions "
                      "nor an exit time and would fire every frame; it is ignored",
                      dest, l.name);
        return false;
    }
    // The negated comparisons refuse NaN as well as negative values, and isfinite refuses
    // infinity. A duration of 0 passes, and exitTime may be any finite number, including one above
    // 1.
    if (!(transition.duration >= 0) || !std::isfinite(transition.duration) ||
        !std::isfinite(transition.exitTime) || !(transition.offset >= 0) ||
        !std::isfinite(transition.offset)) {
        spdlog::error("AnimatorController: the transition to '{}' on layer '{}' needs a finite duration "
                      "and offset >= 0 and a finite exit time", dest, l.name);
        return false;
    }
    for (AnimatorCondition& c : transition.conditions) {
        c.index = FindParameter(StringToHash(c.parameter));
        if (c.index < 0) {
            spdlog::error("AnimatorController: the transition to '{}' on layer '{}' tests '{}', which is "
                          "not a parameter; declare it first", dest, l.name, c.parameter);
            return false;
        }
        AnimatorParameterType type = parameters_[c.index].type;
        if (!ModeFits(c.mode, type)) {
            spdlog::error("AnimatorController: the transition to '{}' on layer '{}' tests {} parameter "
                          "'{}' with a mode that does not apply to it (If for bools and triggers, IfNot "
                          "for bools, Greater/Less for numbers, Equals/NotEqual for integers)",
                          dest, l.name, TypeName(type), c.parameter);
            return false;
        }
    }
    transition.destination = to;
    return true;
}

bool AnimatorController::AddTransition(int layer, int from, int to, AnimatorTransition transition) {
    // The || stops at the first failure, so one mistake logs one error. Both states are looked up
    // in the same layer, so a transition cannot lead from one layer to another.
    if (!ValidState(layer, from, "AddTransition") || !Prepare(layer, to, transition))
        return false;
    layers_[layer].states[from].transitions.push_back(std::move(transition));
    return true;
}

bool AnimatorController::AddAnyStateTransition(int layer, int to, AnimatorTransition transition) {
    // With no source state to check, Prepare alone validates the layer, through the destination.
    if (!Prepare(layer, to, transition))
        return false;
    layers_[layer].anyStateTransitions.push_back(std::move(transition));
    return true;
}

// Returns the first match, which is also the only one, because AddParameter refuses a hash that is
// already present.
int AnimatorController::FindParameter(uint32_t hash) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].hash == hash)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int layer, uint32_t hash) const {
    // A bad layer gives -1 without logging, unlike ValidLayer, so callers can probe freely.
    if (layer < 0 || layer >= static_cast<int>(layers_.size()))
        return -1;
    const auto& states = layers_[layer].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == hash)
            return static_cast<int>(i);
    return -1;
}

} // namespace bf
