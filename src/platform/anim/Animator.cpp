/*
 * Runs one state machine per layer of a controller. A layer holds a current state, possibly a next
 * state being faded in, and a weight; values_ and layers_ run parallel to the controller's lists,
 * so Reset rebuilds both. Callers set parameters and request states, while Advance moves the times
 * and lets transitions fire through the same StartFade that CrossFade uses. GetLayerPose turns the
 * result into phases and a blend. Unknown names and layers are warned about once per key and
 * change nothing.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include <spdlog/fmt/fmt.h>
#include <spdlog/spdlog.h>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"

namespace bf {

namespace {
using Type = AnimatorParameterType;
constexpr auto Hash = AnimatorController::StringToHash;

// Engine::Static key: one "no AnimationSystem" warning per engine.
int noSystemWarningKey;

const char* TypeName(Type type) {
    switch (type) {
    case Type::Float: return "float";
    case Type::Int: return "integer";
    case Type::Bool: return "bool";
    case Type::Trigger: return "trigger";
    }
    return "?";
}

// "Keep the current time" is asked for with any negative (or NaN, or infinite) time.
bool Keeps(float normalizedTime) { return !(normalizedTime >= 0 && std::isfinite(normalizedTime)); }

// Maps running time to a position within the state. On a loop 2.25 becomes 0.25 and, playing
// backwards, -0.25 becomes 0.75; without a loop 1.5 stays at the end, 1.
float Phase(const AnimatorState& s, float time) {
    return s.loop ? time - std::floor(time) : std::clamp(time, 0.0f, 1.0f);
}

// With exit time 0.75 on a loop, a step from 1.7 to 1.8 fires because the floors are 0 and 1,
// while 1.8 to 1.9 gives 1 and 1 and does not. Time running backwards never fires this way.
bool ExitReached(const AnimatorTransition& t, const AnimatorState& s, float before, float now) {
    if (!t.hasExitTime)
        return true;
    // Below 1 on a loop the exit point comes round once a cycle: fire as time crosses it.
    if (s.loop && t.exitTime < 1)
        return std::floor(before - t.exitTime) < std::floor(now - t.exitTime);
    // An exit time of 1 or more on a loop counts whole cycles, so 2.5 means two and a half. Once
    // reached it stays reached, and the transition can still fire later when its conditions come
    // true.
    return now >= t.exitTime;
}
} // namespace

// ---------------------------------------------------------------------------------------
// Controller and lifecycle

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // Warnings given about the previous controller must not silence the same mistakes made with
    // the new one.
    warned_.clear();
    Reset();
}

// Returns parameters, layer states and weights to the controller's defaults. Without a controller
// both lists stay empty, which makes every layer index invalid.
void Animator::Reset() {
    values_.clear();
    layers_.clear();
    if (!controller_)
        return;
    for (const AnimatorParameter& p : controller_->parameters())
        values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    for (const AnimatorLayer& l : controller_->layers()) {
        Layer layer;
        // A layer without states gets -1, which AdvanceLayer, Info and GetLayerPose test before
        // they index the state list.
        layer.state = l.states.empty() ? -1 : l.defaultState;
        layer.weight = l.defaultWeight;
        layers_.push_back(layer);
    }
}

void Animator::OnEnable() {
    if (auto* system = engine().Get<AnimationSystem>()) {
        system->Register(*this);
        return;
    }
    bool& warned = engine().Static<bool>(&noSystemWarningKey);
    if (!warned) {
        warned = true;
        spdlog::warn("Animator on '{}' will not advance: this engine has no AnimationSystem; add one "
                     "with engine.AddSubsystem<AnimationSystem>(engine)",
                     gameObject().name());
    }
}

void Animator::OnDisable() {
    if (auto* system = engine().Get<AnimationSystem>())
        system->Unregister(*this);
    // Resetting discards parameters and weights set by the game as well as the states' times.
    if (!keepAnimatorStateOnDisable)
        Reset();
}

// ---------------------------------------------------------------------------------------
// Warnings and lookups

void Animator::Warn(const std::string& key, const std::string& message) const {
    // The key, not the text, decides what is a repeat. All calls made without a controller share
    // the empty key, so just the first of them is logged until SetController clears the set.
    if (warned_.insert(key).second)
        spdlog::warn("Animator on '{}': {}", gameObject().name(), message);
}

// Returns an index valid for both values_ and the controller's parameters, or -1 after a warning
// when the name is unknown or its type is not among those the call accepts.
int Animator::Parameter(std::string_view name, std::initializer_list<Type> types,
                        const char* call) const {
    if (!controller_) {
        Warn("", fmt::format("{}(\"{}\") ignored: no controller; call SetController first", call, name));
        return -1;
    }
    int i = controller_->FindParameter(Hash(name));
    // The lookup goes by hash, so the name is compared too; otherwise a colliding name would reach
    // another parameter.
    if (i < 0 || controller_->parameters()[i].name != name) {
        Warn("p:" + std::string(name), fmt::format("{}(\"{}\") ignored: the controller has no parameter "
                                                   "of that name", call, name));
        return -1;
    }
    Type type = controller_->parameters()[i].type;
    if (std::find(types.begin(), types.end(), type) == types.end()) {
        Warn(fmt::format("t:{}:{}", call, name),
             fmt::format("{}(\"{}\") ignored: that parameter is a {}", call, name, TypeName(type)));
        return -1;
    }
    return i;
}

bool Animator::ValidLayer(int layer, const char* call) const {
    if (layer >= 0 && layer < layerCount())
        return true;
    Warn(fmt::format("l:{}:{}", call, layer),
         fmt::format("{} ignored: there is no layer {} ({} layers{})", call, layer, layerCount(),
                     controller_ ? "" : ", no controller"));
    return false;
}

// Returns the layer and writes the state's index to *state. A negative layer searches from layer 0
// upwards and takes the first match. An empty name means the caller had only a hash, so the
// collision check is skipped.
int Animator::LayerOf(uint32_t stateHash, std::string_view name, int layer, int* state,
                      const char* call) const {
    std::string label = name.empty() ? fmt::format("#{}", stateHash) : fmt::format("\"{}\"", name);
    if (!controller_) {
        Warn("", fmt::format("{}({}) ignored: no controller; call SetController first", call, label));
        return -1;
    }
    auto find = [&](int l) {
        int s = controller_->FindState(l, stateHash);
        // A name that merely shares another state's hash is not that state.
        if (s >= 0 && !name.empty() && controller_->layers()[l].states[s].name != name)
            return -1;
        return s;
    };
    if (layer >= 0) {
        if (!ValidLayer(layer, call))
            return -1;
        *state = find(layer);
        if (*state >= 0)
            return layer;
        Warn(fmt::format("s:{}:{}", layer, label),
             fmt::format("{}({}) ignored: layer {} ('{}') has no such state", call, label, layer,
                         controller_->layers()[layer].name));
        return -1;
    }
    for (int l = 0; l < layerCount(); ++l)
        if ((*state = find(l)) >= 0)
            return l;
    Warn("s:" + label, fmt::format("{}({}) ignored: no layer has such a state", call, label));
    return -1;
}

// ---------------------------------------------------------------------------------------
// Parameters

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, {Type::Float}, "SetFloat"); i >= 0)
        values_[i].f = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Parameter(name, {Type::Int}, "SetInteger"); i >= 0)
        values_[i].i = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, {Type::Bool}, "SetBool"); i >= 0)
        values_[i].b = value;
}

// The flag stays up until a transition spends it or ResetTrigger lowers it. Setting it twice
// before then counts once.
void Animator::SetTrigger(std::string_view name) {
    if (int i = Parameter(name, {Type::Trigger}, "SetTrigger"); i >= 0)
        values_[i].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, {Type::Trigger}, "ResetTrigger"); i >= 0)
        values_[i].b = false;
}

float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, {Type::Float}, "GetFloat");
    return i >= 0 ? values_[i].f : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    int i = Parameter(name, {Type::Int}, "GetInteger");
    return i >= 0 ? values_[i].i : 0;
}

bool Animator::GetBool(std::string_view name) const {
    // Triggers are accepted as well, so a caller can see whether one is still waiting.
    int i = Parameter(name, {Type::Bool, Type::Trigger}, "GetBool");
    return i >= 0 && values_[i].b;
}

// ---------------------------------------------------------------------------------------
// States

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int s = -1;
    if (int l = LayerOf(Hash(state), state, layer, &s, "Play"); l >= 0)
        StartPlay(l, s, normalizedTime);
}

void Animator::Play(uint32_t stateHash, int layer, float normalizedTime) {
    int s = -1;
    if (int l = LayerOf(stateHash, {}, layer, &s, "Play"); l >= 0)
        StartPlay(l, s, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float duration, int layer, float normalizedTime) {
    int s = -1;
    if (int l = LayerOf(Hash(state), state, layer, &s, "CrossFade"); l >= 0)
        StartFade(l, s, duration, normalizedTime);
}

void Animator::CrossFade(uint32_t stateHash, float duration, int layer, float normalizedTime) {
    int s = -1;
    if (int l = LayerOf(stateHash, {}, layer, &s, "CrossFade"); l >= 0)
        StartFade(l, s, duration, normalizedTime);
}

void Animator::StartPlay(int index, int state, float normalizedTime) {
    Layer& l = layers_[index];
    // This has to be worked out before l.state is overwritten. If a fade is bringing in a state
    // that has reached 0.1, playing that state with a negative time continues it at 0.1; a state
    // not in play starts at 0.
    if (Keeps(normalizedTime))
        normalizedTime = state == l.state ? l.time : state == l.next ? l.nextTime : 0.0f;
    l.state = state;
    l.time = normalizedTime;
    // Play ends any fade in progress; the state takes over at once.
    l.next = -1;
    l.fadeElapsed = l.fadeDuration = 0;
}

void Animator::StartFade(int index, int state, float duration, float normalizedTime) {
    // Zero, negative, NaN and infinite durations switch at once. This keeps fadeDuration positive
    // whenever a next state exists, which the division in GetLayerPose relies on.
    if (!(duration > 0) || !std::isfinite(duration)) {
        StartPlay(index, state, normalizedTime);
        return;
    }
    Layer& l = layers_[index];
    // A fade already running hands over from whichever of its two states shows more.
    if (l.next >= 0 && l.fadeElapsed * 2 >= l.fadeDuration) {
        // At 0.3 of a 0.5 second fade the incoming state becomes the one to fade from, at its own
        // time; at 0.2 the old state stays and the incoming one is abandoned.
        l.state = l.next;
        l.time = l.nextTime;
    }
    if (Keeps(normalizedTime)) {
        // Asking for the current state without a time just cancels the fade away from it. With an
        // explicit time the code goes on and fades the state into a second run of itself.
        if (state == l.state) {
            l.next = -1;
            return;
        }
        normalizedTime = 0;
    }
    l.next = state;
    l.nextTime = normalizedTime;
    l.fadeElapsed = 0;
    l.fadeDuration = duration;
}

bool Animator::IsInTransition(int layer) const {
    return ValidLayer(layer, "IsInTransition") && layers_[layer].next >= 0;
}

// The time is passed on unwrapped, so a loop may report 2.25, and the speed includes the speed
// parameter. State -1, as for the next state outside a fade, gives a default info.
AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
    if (state < 0)
        return {};
    const AnimatorState& s = controller_->layers()[layer].states[state];
    return {.shortNameHash = s.hash, .normalizedTime = time, .length = s.length,
            .speed = StateSpeed(s), .loop = s.loop};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!ValidLayer(layer, "GetCurrentAnimatorStateInfo"))
        return {};
    return Info(layer, layers_[layer].state, layers_[layer].time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!ValidLayer(layer, "GetNextAnimatorStateInfo"))
        return {};
    return Info(layer, layers_[layer].next, layers_[layer].nextTime);
}

// ---------------------------------------------------------------------------------------
// Layers

int Animator::GetLayerIndex(std::string_view name) const {
    return controller_ ? controller_->FindLayer(name) : -1;
}

float Animator::GetLayerWeight(int layer) const {
    return ValidLayer(layer, "GetLayerWeight") ? layers_[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // NaN is refused here because std::clamp would let it through.
    if (ValidLayer(layer, "SetLayerWeight") && !std::isnan(weight))
        layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

AnimatorLayerPose Animator::GetLayerPose(int layer) const {
    if (!ValidLayer(layer, "GetLayerPose"))
        return {};
    const Layer& l = layers_[layer];
    AnimatorLayerPose pose;
    pose.weight = l.weight;
    // An empty layer still reports its weight, with the rest of the pose at its defaults.
    if (l.state < 0)
        return pose;
    const auto& states = controller_->layers()[layer].states;
    pose.state = states[l.state].name;
    pose.stateHash = states[l.state].hash;
    pose.phase = Phase(states[l.state], l.time);
    if (l.next >= 0) {
        pose.nextState = states[l.next].name;
        pose.nextStateHash = states[l.next].hash;
        pose.nextPhase = Phase(states[l.next], l.nextTime);
        // The blend is the share of the next state: 0.3 s into a 1.2 s fade gives 0.25.
        pose.blend = std::clamp(l.fadeElapsed / l.fadeDuration, 0.0f, 1.0f);
    }
    return pose;
}

// ---------------------------------------------------------------------------------------
// Advancing

float Animator::StateSpeed(const AnimatorState& s) const {
    // The parameter multiplies the state's own speed, so 0 holds the state and a negative product
    // plays it backwards.
    return s.speedParameterIndex >= 0 ? s.speed * values_[s.speedParameterIndex].f : s.speed;
}

// All conditions must hold, and a transition without conditions passes. Nothing is changed here:
// triggers are spent only in Fire, so one whose other conditions fail keeps waiting.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    using M = AnimatorConditionMode;
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[c.index];
        bool isFloat = controller_->parameters()[c.index].type == Type::Float;
        float number = isFloat ? v.f : static_cast<float>(v.i);
        bool holds = false;
        switch (c.mode) {
        case M::If: holds = v.b; break;
        case M::IfNot: holds = !v.b; break;
        case M::Greater: holds = number > c.threshold; break;
        case M::Less: holds = number < c.threshold; break;
        // The threshold is a float, so it is rounded to the nearest integer before the comparison:
        // 2.6 matches the value 3.
        case M::Equals: holds = v.i == std::lround(c.threshold); break;
        case M::NotEqual: holds = v.i != std::lround(c.threshold); break;
        }
        if (!holds)
            return false;
    }
    return true;
}

void Animator::Fire(int index, const AnimatorTransition& t) {
    // A trigger is spent by the transition that waited for it, and by no other.
    for (const AnimatorCondition& c : t.conditions)
        if (controller_->parameters()[c.index].type == Type::Trigger)
            values_[c.index].b = false;
    // The offset becomes the destination's starting time, and a duration of 0 makes this an
    // immediate switch.
    StartFade(index, t.destination, t.duration, t.offset);
}

// Moves the times first, then completes a finished fade, then looks for a transition. At most one
// transition fires per layer and call, and earlier entries in a list win.
void Animator::AdvanceLayer(int index, float dt) {
    Layer& l = layers_[index];
    if (l.state < 0)
        return;
    const AnimatorLayer& def = controller_->layers()[index];
    auto step = [&](int state, float time) {
        const AnimatorState& s = def.states[state];
        // Times count in state lengths, not seconds: 0.5 s at speed 1 in a state 2 s long adds
        // 0.25.
        float t = time + dt * StateSpeed(s) / s.length;
        if (!std::isfinite(t))
            return time; // a NaN speed parameter holds the state rather than corrupting it
        // Without a loop the time stops at 0 going backwards but may run past 1, so that exit
        // times above 1 can be reached.
        return s.loop ? t : std::max(t, 0.0f);
    };

    // The time before the step is kept because ExitReached needs both ends of it to detect a
    // crossing.
    float before = l.time;
    l.time = step(l.state, l.time);
    if (l.next >= 0) {
        float nextBefore = l.nextTime;
        l.nextTime = step(l.next, l.nextTime);
        // The fade runs on the animator's time alone; the speeds of its two states do not affect
        // it.
        l.fadeElapsed += dt;
        if (l.fadeElapsed >= l.fadeDuration) {
            l.state = l.next;
            l.time = l.nextTime;
            // The state that took over is judged by its own last step. Keeping the old state's
            // earlier time would compare two unrelated times and could fake or miss an exit point.
            // Its own transitions may fire in this same call.
            before = nextBefore;
            l.next = -1;
            l.fadeElapsed = l.fadeDuration = 0;
        }
    }

    // Any-state transitions come first and may cut into a cross-fade, so that a death or
    // a hit reaction is never held back by one.
    const AnimatorState& current = def.states[l.state];
    for (const AnimatorTransition& t : def.anyStateTransitions) {
        // During a fade the state being faded in counts as self, so a lasting condition does not
        // restart the fade to it on every frame.
        int target = l.next >= 0 ? l.next : l.state;
        if (!t.canTransitionToSelf && t.destination == target)
            continue;
        // Even during a fade, exit times are measured on the state being left, not on the one
        // coming in.
        if (ExitReached(t, current, before, l.time) && ConditionsHold(t)) {
            Fire(index, t);
            return;
        }
    }
    if (l.next >= 0)
        return; // the state's own transitions wait for the cross-fade to end
    for (const AnimatorTransition& t : current.transitions)
        if (ExitReached(t, current, before, l.time) && ConditionsHold(t)) {
            Fire(index, t);
            return;
        }
}

void Animator::Advance(float deltaTime) {
    // A negative animator speed counts as 0; only the speed of a single state can play backwards.
    // A NaN speed fails the dt > 0 test below and freezes the animator too.
    float dt = deltaTime * std::max(speed, 0.0f);
    if (!controller_ || !(dt > 0))
        return; // frozen: time, fades and transitions all hold
    // Layers run in index order over shared parameters, so a trigger spent by layer 0 is already
    // down when layer 1 checks its conditions.
    for (int i = 0; i < layerCount(); ++i)
        AdvanceLayer(i, dt);
}

} // namespace bf
