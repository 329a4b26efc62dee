/*
 * Drives the frame loop, the lives of objects and components, and scene loading for one engine.
 * Frame is the spine: it advances the clock, then runs queued Start calls, component hooks,
 * subsystems and timed sequences in a fixed order, and carries out queued destroys and scene loads
 * only at its end. Objects and components sit in slot-indexed arrays; destroying one leaves a null
 * slot, so passes by index survive it, and Compact closes the gaps later. Since a hook may destroy
 * almost anything, weak Refs are held across hook calls and tested again afterwards.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <spawn.h>
#include <sys/wait.h>

#include <spdlog/spdlog.h>

// POSIX leaves this declaration to the program. OpenURL passes it on so that the opener inherits
// the environment.
extern char** environ;

namespace bf {

namespace {
// One per thread: an engine made current on one thread is not current on another until MakeCurrent
// or an EngineScope runs there.
thread_local Engine* current = nullptr;

// Hooks may add or destroy components of the same object; iterate a weak copy.
std::vector<Ref<Component>> Snapshot(const GameObject& go) {
    std::vector<Ref<Component>> out;
    out.reserve(go.components().size());
    for (auto& c : go.components())
        out.emplace_back(c.get());
    return out;
}

// The same for children, which hooks may destroy or move.
std::vector<Ref<GameObject>> ChildSnapshot(const GameObject& go) {
    std::vector<Ref<GameObject>> out;
    out.reserve(go.transform().children().size());
    for (Transform* c : go.transform().children())
        out.emplace_back(&c->gameObject());
    return out;
}

// Call it while all the pointers are still valid, before the first object is destroyed; from then
// on the Refs tell which ones survive.
std::vector<Ref<GameObject>> RefsTo(const std::vector<GameObject*>& objects) {
    return {objects.begin(), objects.end()};
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Why a link may not be handed to the desktop opener, or null when it may. The opener
// (xdg-open) is itself a shell script, so besides keeping to URL characters this refuses
// every character a shell gives meaning to; links that need one percent-encode it.
const char* UrlProblem(std::string_view url) {
    // Only the URL's characters are lowered, so the prefix must be given in lower case. The cast
    // matters because tolower is undefined for negative char values.
    auto startsWithNoCase = [&](std::string_view prefix) {
        return url.size() >= prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), url.begin(),
                          [](char p, char c) { return p == std::tolower(static_cast<unsigned char>(c)); });
    };
    size_t hostStart = startsWithNoCase("https://") ? 8 : startsWithNoCase("http://") ? 7 : 0;
    if (hostStart == 0)
        return "only http and https links are opened";
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    if (url.substr(hostStart, hostEnd - hostStart).empty())
        return "the link names no host";
    constexpr std::string_view allowed = "-._~:/?#[]@!*+,=%";
    for (size_t i = 0; i < url.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && allowed.find(static_cast<char>(c)) == std::string_view::npos)
            return "it holds a character outside a URL or special to a shell; percent-encode it";
        // The bound comes first so that both digits exist: for "%4" at the very end, i + 2 equals
        // the size and the link is refused before anything is read past it.
        if (c == '%' && !(i + 2 < url.size() && IsHex(url[i + 1]) && IsHex(url[i + 2])))
            return "a '%' is not followed by two hex digits";
    }
    return nullptr;
}
} // namespace

// A seed of 0 means none was chosen: the clock supplies one, so runs differ. Any other seed goes
// to the generator unchanged.
Engine::Engine(EngineOptions options)
    : options_(options),
      rng_(options.seed ? options.seed
                        : static_cast<uint32_t>(
                              std::chrono::steady_clock::now().time_since_epoch().count())),
      coroutines_(*this) {
    // Replaces whichever engine was current on this thread, and unlike an EngineScope does not
    // bring it back later.
    current = this;
    // Kept out of scenes_, so a single-mode load, which destroys the scenes listed there, passes
    // its objects by. The -1 matches what SceneBuildIndex returns for a name without a
    // registration.
    persistent_.reset(new Scene(*this, "DontDestroyOnLoad", -1));
    // Objects created before any scene load land in an untitled scene, as in an editor.
    scenes_.emplace_back(new Scene(*this, "Untitled", -1));
    active_ = scenes_.back().get();
    const char* defaults[] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    for (int i = 0; i < 6; ++i)
        layerNames_[i] = defaults[i];
}

// Shutdown runs while all members still exist, because the hooks it calls may use this engine. Its
// own scope then restores the previous current engine, so the check below still sees this one if
// it was current before.
Engine::~Engine() {
    Shutdown();
    if (current == this)
        current = nullptr;
}

// Aborts rather than returning null, so callers need no check; code that can do without an engine
// uses CurrentOrNull.
Engine& Engine::Current() {
    if (!current) {
        spdlog::critical("no engine is current: construct a bf::Engine or open an EngineScope");
        std::abort();
    }
    return *current;
}

Engine* Engine::CurrentOrNull() { return current; }
void Engine::MakeCurrent() { current = this; }

// previous_ is read before MakeCurrent overwrites current. Scopes must therefore close in reverse
// order of opening; the outermost may restore null.
EngineScope::EngineScope(Engine& engine) : previous_(current) { engine.MakeCurrent(); }
EngineScope::~EngineScope() { current = previous_; }

// ---------------------------------------------------------------------------------------
// Frame

template <class Fn>
void Engine::ForEachSubsystem(Fn&& fn) {
    // By index: a hook may add a subsystem (an embedded server started on demand).
    for (size_t i = 0; i < subsystems_.size(); ++i)
        fn(*subsystems_[i]);
}

// Calls fn for components that have this hook, have had their Start and are live. Both flags are
// read right before each call, so a component that an earlier hook in the pass disabled is
// skipped.
template <class Fn>
void Engine::ForEachRunning(FrameHook hook, Fn&& fn) {
    // Components added during the pass have not started and wait for the next frame. The
    // hook bits sit apart from the components, so those without the hook are not touched.
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        if (!(frameHooks_[i] & hook))
            continue;
        // Destroying a component nulls this entry but leaves its hook bits set, hence the null
        // test. Entries do not move during the pass, since Compact waits for the end of the frame.
        Component* c = components_[i];
        if (c && c->started_ && c->live_)
            fn(*c);
    }
}

void Engine::Frame(float realDelta) {
    EngineScope scope(*this);
    // While this is set, LoadSceneNow and Shutdown put their work off instead of pulling objects
    // from under running hooks.
    inFrame_ = true;
    TimeState& t = time_;
    // A clock that jumps back or breaks yields an empty frame rather than poisoning time.
    if (!std::isfinite(realDelta) || realDelta < 0.0f)
        realDelta = 0.0f;
    t.frameCount++;
    // Real time takes the full delta, while the other clocks take the capped one. With a maximum
    // of 0.1 and a time scale of 0.5, a 2 second stall adds 2 here, 0.1 to unscaledTime and 0.05
    // to time.
    t.realtimeSinceStartup += realDelta;
    t.unscaledDeltaTime = std::min(realDelta, t.maximumDeltaTime);
    t.deltaTime = t.unscaledDeltaTime * t.timeScale;
    t.unscaledTime += t.unscaledDeltaTime;
    t.time += t.deltaTime;

    ForEachSubsystem([](Subsystem& s) { s.OnFrameBegin(); });
    FlushStarts();

    // Physics catches up with scaled time in fixed steps; none run while paused.
    while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-7) {
        // Whole steps only; the remainder carries over. With a step of 0.02, a first frame of 0.05
        // runs two steps and leaves 0.01 for the next frame. The small slack in the condition
        // keeps rounding from delaying a step that is due exactly now. The clock moves before the
        // hooks, so they see the time of the step they belong to.
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        ForEachRunning(kFixedUpdateHook, [](Component& c) { c.FixedUpdate(); });
        ForEachSubsystem([&](Subsystem& s) { s.OnFixedStep(t.fixedDeltaTime); });
        coroutines_.Resume(CoroutineScheduler::Phase::AfterFixedStep);
        t.inFixedStep = false;
        // Objects created during this step get their Start before the next step calls FixedUpdate
        // on them.
        FlushStarts();
    }

    ForEachSubsystem([](Subsystem& s) { s.OnPreUpdate(); });
    // Components woken by OnPreUpdate start here and still get this frame's Update. This is the
    // frame's last flush: whatever wakes later has no Start yet, so LateUpdate skips it until the
    // next frame.
    FlushStarts();
    ForEachRunning(kUpdateHook, [](Component& c) { c.Update(); });
    // Sequences waiting for a later frame, a timer or a condition go on here, so LateUpdate sees
    // what they changed.
    coroutines_.Resume(CoroutineScheduler::Phase::AfterUpdate);
    ForEachSubsystem([](Subsystem& s) { s.OnPostUpdate(); });
    ForEachRunning(kLateUpdateHook, [](Component& c) { c.LateUpdate(); });
    ForEachSubsystem([](Subsystem& s) { s.OnRender(); });
    coroutines_.Resume(CoroutineScheduler::Phase::EndOfFrame);

    // Last, so that everything destroyed or loaded this frame was still there for all
    // the code above.
    FlushDestroys();
    FlushSceneLoads();
    // Renumbers slots, so it has to wait until no pass over the arrays is running, and it comes
    // after both steps that can leave holes.
    Compact();
    // Cleared before OnFrameEnd, so a LoadSceneNow made from that hook loads at once.
    inFrame_ = false;
    ForEachSubsystem([](Subsystem& s) { s.OnFrameEnd(); });
}

void Engine::StepFrames(int frames, float frameTime) {
    for (int i = 0; i < frames; ++i)
        Frame(frameTime);
}

// Runs the nearest whole number of frames, so the simulated time may differ a little: 0.1 seconds
// at 0.03 is 3.33, giving 3 frames and 0.09 seconds. frameTime must be above zero.
void Engine::StepSeconds(float seconds, float frameTime) {
    StepFrames(static_cast<int>(std::lround(seconds / frameTime)), frameTime);
}

// The pass limit stops components that keep creating others from hanging the frame; what is left
// stays queued for the next flush.
void Engine::FlushStarts() {
    // Start may create objects whose Start must also run before their first Update.
    for (int pass = 0; pass < 64 && !startQueue_.empty(); ++pass) {
        // Moved out because Start may push onto startQueue_, which would invalidate the loop
        // below.
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c)
                continue;
            // Cleared even when the component is skipped: one disabled before its Start can then
            // be queued again by Wake when it next goes live.
            c->startQueued_ = false;
            if (c->started_ || !c->live_ || c->destroying_)
                continue;
            // Set before the call, so a Start that disables and re-enables its own component does
            // not get it queued a second time.
            c->started_ = true;
            c->Start();
        }
    }
}

// ---------------------------------------------------------------------------------------
// Lifecycle

void Engine::Wake(Component& c) {
    // Carries a component as far through Awake, OnEnable and the queue for Start as its state
    // allows. Calling it again repeats nothing: awoken_ and started_ are set once in a lifetime,
    // and live_ records that OnEnable has no matching OnDisable yet.
    GameObject& go = c.gameObject();
    if (c.destroying_ || go.constructing_ || !go.activeInHierarchy())
        return;
    Ref<Component> self(&c);
    if (!c.awoken_) {
        // Set first, because Awake may toggle its own object and so come back into Wake.
        c.awoken_ = true;
        c.Awake();
        if (!self)
            return;
    }
    // Everything is tested afresh: Awake may have disabled the component, switched off its object,
    // or already made it live through a nested call.
    if (c.enabled_ && !c.live_ && !c.destroying_ && go.activeInHierarchy()) {
        c.live_ = true;
        c.OnEnable();
        // self comes first, as OnEnable may have freed c. startQueued_ prevents a second entry
        // when the component is disabled and enabled again before the flush.
        if (self && !c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(self);
        }
    }
}

// Works from the top down: the object's own components wake before those of its children.
void Engine::Activate(GameObject& go) {
    if (go.constructing_)
        return;
    // Awake and OnEnable may destroy this very object.
    Ref<GameObject> self(&go);
    for (auto& r : Snapshot(go))
        if (r)
            Wake(*r);
    if (!self)
        return;
    // Activity is read again for each child, since a sibling's hook may have switched this object
    // off meanwhile; the remaining children must then stay asleep.
    for (auto& child : ChildSnapshot(go))
        if (child && child->activeSelf_ && child->activeInHierarchy())
            Activate(*child);
}

void Engine::Deactivate(GameObject& go) {
    // OnDisable may destroy this very object.
    Ref<GameObject> self(&go);
    // One snapshot serves both loops. Sequences are stopped only after the last OnDisable, so one
    // started by such a hook ends too; that can happen when DestroyObjectNow deactivates an object
    // that still counts as active.
    std::vector<Ref<Component>> comps = Snapshot(go);
    for (auto& r : comps)
        if (r && r->live_) {
            // Cleared before the hook, so that a nested deactivation cannot send OnDisable twice.
            r->live_ = false;
            r->OnDisable();
        }
    // Deactivating the object (not merely disabling a component) ends its sequences.
    for (auto& r : comps)
        if (r)
            coroutines_.StopAll(*r);
    if (!self)
        return;
    for (auto& child : ChildSnapshot(go))
        if (child)
            Deactivate(*child);
}

// Compares effective activity, not the object's own flag: switching an object on beneath an
// inactive parent changes nothing and runs no hook. Objects under construction are left for
// Construct to wake.
void Engine::OnActiveChanged(GameObject& go, bool wasActive) {
    if (go.constructing_ || go.destroying_)
        return;
    EngineScope scope(*this);
    bool now = go.activeInHierarchy();
    if (!wasActive && now)
        Activate(go);
    else if (wasActive && !now)
        Deactivate(go);
}

void Engine::OnEnabledChanged(Component& c) {
    GameObject& go = c.gameObject();
    // In these states only the flag changes; Wake reads it when the component's turn comes.
    if (!c.awoken_ || c.destroying_ || go.constructing_ || !go.activeInHierarchy())
        return;
    EngineScope scope(*this);
    if (c.enabled_ && !c.live_) {
        Wake(c);
    } else if (!c.enabled_ && c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
}

// Only a root's scene_ counts, because SceneOf climbs to the root. An object that has just lost
// its parent must therefore take over the scene it belonged to through that parent. The new place
// may also change whether it is active.
void Engine::OnReparented(GameObject& go, bool wasActive, Scene* oldScene) {
    if (!go.transform_.parent())
        go.scene_ = oldScene;
    OnActiveChanged(go, wasActive);
}

// The object owns the component; components_ holds a plain pointer. The result is null when the
// component is dropped, or when its own Awake or OnEnable destroyed it. During construction it is
// only registered, and Construct wakes it later.
Component* Engine::AttachComponent(GameObject& go, std::unique_ptr<Component> c, uint8_t frameHooks) {
    if (go.destroying_) {
        spdlog::error("AddComponent on '{}', which is being destroyed; the component is dropped",
                      go.name());
        return nullptr;
    }
    Component* raw = c.get();
    raw->gameObject_ = &go;
    // This slot is the shared index into components_ and frameHooks_, so the two arrays must grow
    // together.
    raw->slot_ = components_.size();
    components_.push_back(raw);
    frameHooks_.push_back(frameHooks);
    go.components_.push_back(std::move(c));
    if (go.constructing_)
        return raw;
    EngineScope scope(*this);
    Ref<Component> self(raw);
    Wake(*raw);
    return self.Get();
}

// Builds may nest, and only the outermost one wakes anything. An object instantiated inside a
// builder thus comes back registered but not yet awake.
void Engine::Construct(const std::function<void()>& build) {
    EngineScope scope(*this);
    ++constructionDepth_;
    build();
    if (--constructionDepth_ > 0)
        return;
    // Moved out first, because an Awake below may start a build of its own, which needs an empty
    // list.
    auto pending = std::move(constructing_);
    constructing_.clear();
    // All flags drop before the first Awake, so a hook can act on any object of the batch. If that
    // wakes a later one early, Wake does not repeat it when its turn comes.
    for (auto& r : pending)
        if (r)
            r->constructing_ = false;
    // Creation order: a parent wakes before the children its builder added.
    for (auto& r : pending) {
        if (!r || r->destroying_ || !r->activeInHierarchy())
            continue;
        // Does not descend into children: those built in this batch have entries of their own in
        // pending.
        std::vector<Ref<Component>> comps = Snapshot(*r);
        for (auto& c : comps)
            if (c)
                Wake(*c);
    }
}

// ---------------------------------------------------------------------------------------
// Objects

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
    if (parent && parent->gameObject().destroying_) {
        spdlog::error("CreateGameObject('{}'): the parent '{}' is being destroyed; the object "
                      "is made a root instead", name, parent->gameObject().name());
        parent = nullptr;
    }
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* go = owned.get();
    // The slot lets Release clear the right entry without a search; Compact updates it when the
    // object moves.
    go->slot_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (constructionDepth_ > 0) {
        go->constructing_ = true;
        constructing_.emplace_back(go);
    }
    if (parent) {
        go->transform_.parent_ = parent;
        parent->children_.push_back(&go->transform_);
    } else {
        // While a scene is being built its roots go to that scene, even if it is loaded additively
        // and another one is active.
        go->scene_ = sceneStack_.empty() ? active_ : sceneStack_.back();
    }
    return go;
}

void Engine::RegisterTemplate(std::string name, TemplateBuilder builder) {
    templates_[std::move(name)] = std::move(builder);
}

bool Engine::ExtendTemplate(std::string_view name, TemplateBuilder more) {
    auto it = templates_.find(std::string(name));
    if (it == templates_.end()) {
        spdlog::error("ExtendTemplate: no template named '{}'; register it before extending it", name);
        return false;
    }
    // The old builder moves into the new one, which runs it first. Extending twice nests them, so
    // the order of registration is kept and later additions can change what earlier ones made.
    // Objects already built are unaffected.
    it->second = [first = std::move(it->second), more = std::move(more)](GameObject& root) {
        first(root);
        more(root);
    };
    return true;
}

bool Engine::HasTemplate(std::string_view name) const {
    return templates_.count(std::string(name)) > 0;
}

GameObject* Engine::Instantiate(std::string_view templateName, Vector3 position,
                                Quaternion rotation, Transform* parent) {
    return Build(templateName, parent, [&](GameObject& root) {
        root.transform().SetPosition(position);
        root.transform().SetRotation(rotation);
    });
}

GameObject* Engine::Instantiate(std::string_view templateName, Transform* parent) {
    return Build(templateName, parent, [](GameObject&) {});
}

// An unknown name gives null. Construct keeps the whole tree asleep until the builder and place
// have both run, so Awake finds the children and the final pose in place.
GameObject* Engine::Build(std::string_view templateName, Transform* parent,
                          const std::function<void(GameObject&)>& place) {
    auto it = templates_.find(std::string(templateName));
    if (it == templates_.end()) {
        spdlog::error("Instantiate: no template named '{}'; register it with RegisterTemplate",
                      templateName);
        return nullptr;
    }
    EngineScope scope(*this);
    TemplateBuilder builder = it->second; // the builder may register templates
    GameObject* root = nullptr;
    Construct([&] {
        root = CreateGameObject(std::string(templateName), parent);
        builder(*root);
        place(*root); // the caller's pose wins over the template's, before Awake
    });
    return root;
}

void Engine::Destroy(Object* target, float delay) {
    // Even without a delay the target lives until the end of the frame. The due time is in scaled
    // time, so a delay stands still while the time scale is 0. Queueing a target twice does no
    // harm: its second Ref is empty by then.
    if (target)
        destroyQueue_.push_back({Ref<Object>(target), time_.time + std::max(0.0f, delay)});
}

// A null target fails both casts and nothing happens.
void Engine::DestroyImmediate(Object* target) {
    EngineScope scope(*this);
    if (auto* go = dynamic_cast<GameObject*>(target))
        DestroyObjectNow(*go);
    else if (auto* c = dynamic_cast<Component*>(target))
        DestroyComponentNow(*c);
}

void Engine::DontDestroyOnLoad(GameObject* root) {
    if (!root)
        return;
    if (root->transform_.parent()) {
        spdlog::error("DontDestroyOnLoad('{}') only works for root objects; call it on the root",
                      root->name());
        return;
    }
    // Children follow without being touched, since their scene is looked up through the root.
    root->scene_ = persistent_.get();
}

// What is still queued after the last pass waits for the next frame.
void Engine::FlushDestroys() {
    // OnDestroy handlers may destroy more; those go in the same frame.
    for (int pass = 0; pass < 16; ++pass) {
        std::vector<Ref<Object>> due;
        // Due targets are collected first and destroyed afterwards, because OnDestroy may push
        // onto destroyQueue_ while it is being filtered. Entries whose target has already died are
        // dropped even if their time has not come.
        std::erase_if(destroyQueue_, [&](const PendingDestroy& p) {
            bool isDue = p.at <= time_.time + kTimerSlack;
            if (p.target && isDue)
                due.push_back(p.target);
            return !p.target || isDue;
        });
        if (due.empty())
            return;
        for (auto& r : due)
            if (r)
                DestroyImmediate(r.Get());
    }
}

// Marks the whole subtree before any OnDestroy runs, so that hooks can no longer add components or
// children to it or find it by name or tag. No hook runs here, so the lists can be walked
// directly.
void Engine::MarkDestroying(GameObject& go) {
    go.destroying_ = true;
    for (auto& c : go.components_)
        c->destroying_ = true;
    for (Transform* child : go.transform_.children())
        MarkDestroying(child->gameObject());
}

void Engine::SendDestroy(GameObject& go) {
    // An OnDestroy may destroy this object's ancestor, and with it this object, at once.
    Ref<GameObject> self(&go);
    // Only components that had their Awake get an OnDestroy. destroyed_ is set before the call, so
    // a nested destroy does not repeat it.
    for (auto& c : Snapshot(go))
        if (c && c->awoken_ && !c->destroyed_) {
            c->destroyed_ = true;
            c->OnDestroy();
        }
    if (!self)
        return;
    for (auto& child : ChildSnapshot(go))
        if (child)
            SendDestroy(*child);
}

void Engine::Release(GameObject& go) {
    // A copy, because each child detaches itself from this object's list as it is released.
    std::vector<Transform*> children = go.transform_.children();
    for (Transform* child : children)
        Release(child->gameObject());
    go.transform_.Detach();
    // Must precede the reset below, which frees the object with its components; go is dangling
    // after that.
    for (auto& c : go.components_)
        components_[c->slot_] = nullptr;
    objects_[go.slot_].reset();
    holes_ = true;
}

// Runs in stages: OnDisable on the intact tree, then the marking, then OnDestroy from the top
// down, and last the release of memory.
void Engine::DestroyObjectNow(GameObject& go) {
    if (go.destroying_)
        return;
    // An object still under construction has not been woken by its build, so it gets no OnDisable.
    bool wasActive = !go.constructing_ && go.activeInHierarchy();
    Ref<GameObject> self(&go);
    if (wasActive)
        Deactivate(go);
    // An OnDisable may itself have destroyed this object, which leaves nothing to do here.
    if (!self || go.destroying_)
        return;
    MarkDestroying(go);
    SendDestroy(go);
    // An OnDestroy may have destroyed an ancestor and released this object along with it; a second
    // release would touch freed memory.
    if (self)
        Release(go);
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.destroying_)
        return;
    // Set before any hook, so a nested destroy of the same component returns at once and Start of
    // the scheduler refuses new sequences for it.
    c.destroying_ = true;
    Ref<Component> self(&c);
    if (c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
    // After OnDisable, so that sequences are still there for that hook, and before OnDestroy,
    // which finds them stopped.
    coroutines_.StopAll(c);
    if (self && c.awoken_ && !c.destroyed_) {
        c.destroyed_ = true;
        c.OnDestroy();
    }
    if (!self)
        return;
    // The slot is emptied while c still exists; erasing it from its object's list below frees it.
    components_[c.slot_] = nullptr;
    holes_ = true;
    auto& list = c.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end())
        list.erase(it);
}

void Engine::Compact() {
    // Most frames destroy nothing; a standing HUD should not pay for a pass over it.
    if (!holes_)
        return;
    holes_ = false;
    // Slides the survivors down in order: A, hole, B becomes A, B, and B's slot changes from 2 to
    // 1. Keeping the order matters, because hooks, searches and root sibling indices follow it.
    // The write position never passes the read position.
    size_t n = 0;
    for (auto& o : objects_)
        if (o) {
            o->slot_ = n;
            objects_[n++] = std::move(o);
        }
    objects_.resize(n);
    n = 0;
    // Hook bits move with their component; otherwise it would receive another one's hooks.
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]) {
            c->slot_ = n;
            frameHooks_[n] = frameHooks_[i];
            components_[n++] = c;
        }
    components_.resize(n);
    frameHooks_.resize(n);
}

// ---------------------------------------------------------------------------------------
// Finding

std::vector<GameObject*> Engine::AllGameObjects() const {
    // Includes inactive objects. The pointers hold only until something is destroyed, so callers
    // that run hooks wrap them with RefsTo.
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (auto& o : objects_)
        if (o && !o->destroying_)
            out.push_back(o.get());
    return out;
}

// For "A/B/C" it looks for an object named "A", root or not, and asks its transform for "B/C". A
// candidate that lacks the path or whose target is inactive does not end the search; the next
// object of that name is tried.
GameObject* Engine::Find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    for (auto& o : objects_) {
        if (!o || o->destroying_ || o->name() != first)
            continue;
        Transform* t = rest.empty() ? &o->transform() : o->transform().Find(rest);
        if (t && t->gameObject().activeInHierarchy())
            return &t->gameObject();
    }
    return nullptr;
}

// Sees active objects only and returns the earliest created match.
GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o && !o->destroying_ && o->tag() == tag && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->destroying_ && o->tag() == tag && o->activeInHierarchy())
            out.push_back(o.get());
    return out;
}

// Position among the roots of the same scene in order of creation. An object with a parent is
// never counted, so asking about one gives -1.
int Engine::RootSiblingIndex(const GameObject& root) const {
    Scene* scene = SceneOf(root);
    int index = 0;
    for (auto& o : objects_) {
        if (!o || o->transform().parent() || SceneOf(*o) != scene)
            continue;
        if (o.get() == &root)
            return index;
        ++index;
    }
    return -1;
}

Scene* Engine::SceneOf(const GameObject& go) const {
    const Transform* t = &go.transform();
    while (t->parent())
        t = t->parent();
    return t->gameObject().scene_;
}

// ---------------------------------------------------------------------------------------
// Scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a name again swaps the builder in place, so its build index and those of the
    // other scenes stay as they were.
    for (auto& e : sceneRegistry_)
        if (e.name == name) {
            e.builder = std::move(builder);
            return;
        }
    sceneRegistry_.push_back({std::move(name), std::move(builder)});
}

bool Engine::HasScene(std::string_view name) const { return SceneBuildIndex(name) >= 0; }

int Engine::SceneBuildIndex(std::string_view name) const {
    for (size_t i = 0; i < sceneRegistry_.size(); ++i)
        if (sceneRegistry_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Checks the name now, so the error appears at the faulty call, but loads only at the end of a
// frame.
void Engine::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        spdlog::error("LoadScene: no scene named '{}' is registered", name);
        return;
    }
    loadQueue_.push_back({std::string(name), mode});
}

void Engine::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(sceneRegistry_.size())) {
        spdlog::error("LoadScene: build index {} is out of range (0..{})", buildIndex,
                      static_cast<int>(sceneRegistry_.size()) - 1);
        return;
    }
    LoadScene(sceneRegistry_[buildIndex].name, mode);
}

void Engine::LoadSceneNow(std::string_view name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        spdlog::error("LoadScene: no scene named '{}' is registered", name);
        return;
    }
    if (inFrame_) {
        spdlog::error("LoadSceneNow('{}') during a frame; it loads at the end of the frame "
                      "instead (use LoadScene)", name);
        LoadScene(name, mode);
        return;
    }
    EngineScope scope(*this);
    DoLoad({std::string(name), mode});
    Compact();
}

void Engine::UnloadScene(std::string_view name) {
    if (!HasScene(name)) {
        spdlog::error("UnloadScene: no scene named '{}' is registered", name);
        return;
    }
    // Shares the queue with loads so that requests are carried out in the order they were made.
    // The mode has no effect for an unload.
    loadQueue_.push_back({std::string(name), LoadSceneMode::Additive, true});
}

// Searches loaded scenes, not registered ones. If a scene was loaded twice, the earlier copy is
// returned.
Ref<Scene> Engine::GetSceneByName(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name() == name)
            return s.get();
    return nullptr;
}

// The active scene comes first, the others in order of loading.
std::vector<Ref<Scene>> Engine::loadedScenes() const {
    std::vector<Ref<Scene>> out;
    if (active_)
        out.push_back(active_);
    for (auto& s : scenes_)
        if (s.get() != active_)
            out.push_back(s.get());
    return out;
}

void Engine::FlushSceneLoads() {
    // Moved out, so a load requested by a builder or hook during this flush waits for the next
    // one; a scene that keeps reloading itself cannot trap the frame here.
    auto loads = std::move(loadQueue_);
    loadQueue_.clear();
    for (auto& load : loads) {
        if (load.unload) {
            if (Ref<Scene> s = GetSceneByName(load.name))
                DestroyScene(*s);
        } else {
            DoLoad(load);
        }
    }
}

void Engine::DestroyScene(Scene& scene) {
    // Weakly: an OnDestroy may take another root with it. It may also create objects (an
    // explosion, a dropped gun), which join this scene while it is the active one; they
    // go with it, pass after pass, until it has no roots left.
    std::vector<GameObject*> roots = scene.GetRootGameObjects();
    // Bounded, because objects that create new ones from every OnDestroy would never run out.
    for (int pass = 0; pass < 16 && !roots.empty(); ++pass) {
        for (Ref<GameObject> root : RefsTo(roots))
            if (root)
                DestroyObjectNow(*root);
        roots = scene.GetRootGameObjects();
    }
    if (!roots.empty())
        spdlog::error("scene '{}' kept creating objects while unloading; {} left without a scene",
                      scene.name(), roots.size());
    // Subsystems are told once the objects are gone but while the scene itself still exists.
    ForEachSubsystem([&](Subsystem& s) { s.OnSceneUnloaded(scene); });
    scene.loaded_ = false;
    if (active_ == &scene)
        active_ = nullptr;
    // Frees the scene, so the reference must not be used afterwards. The scene has to be in this
    // list, since the search result is erased without a check.
    scenes_.erase(std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == &scene; }));
    // The earliest loaded of the remaining scenes takes over. If none is left active_ stays null,
    // and DoLoad fills it with the next scene.
    if (!active_ && !scenes_.empty())
        active_ = scenes_.front().get();
}

void Engine::DoLoad(const PendingLoad& load) {
    int index = SceneBuildIndex(load.name);
    if (index < 0)
        return;
    if (load.mode == LoadSceneMode::Single) {
        // A separate list, because DestroyScene erases from scenes_.
        std::vector<Scene*> old;
        for (auto& s : scenes_)
            old.push_back(s.get());
        for (Scene* s : old)
            DestroyScene(*s);
        time_.sceneLoadTime = time_.time;
    }
    scenes_.emplace_back(new Scene(*this, load.name, index));
    Scene* scene = scenes_.back().get();
    // An additive scene becomes active only when there is no active one.
    if (load.mode == LoadSceneMode::Single || !active_)
        active_ = scene;
    spdlog::debug("scene '{}' loading ({})", load.name,
                  load.mode == LoadSceneMode::Single ? "single" : "additive");
    // Copy: the builder may register scenes and move the registry.
    SceneBuilder builder = sceneRegistry_[index].builder;
    sceneStack_.push_back(scene);
    Construct([&] { builder(*scene); });
    // Popped only after Construct has finished, so roots created by Awake hooks also join this
    // scene. Start has not run yet when OnSceneLoaded is sent.
    sceneStack_.pop_back();
    ForEachSubsystem([&](Subsystem& s) { s.OnSceneLoaded(*scene); });
}

// ---------------------------------------------------------------------------------------
// Application

void Engine::Shutdown() {
    if (shutDown_)
        return;
    if (inFrame_) {
        spdlog::error("Shutdown during a frame would pull every object from under the running "
                      "hooks; quitting after this frame instead (use RequestQuit)");
        RequestQuit();
        return;
    }
    // Set before any hook runs, so a hook that calls Shutdown again returns at once.
    shutDown_ = true;
    EngineScope scope(*this);
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->live_)
            c->OnApplicationQuit();
    // OnDestroy may destroy other objects or create new ones; repeat until none is left.
    for (int pass = 0; pass < 16 && !AllGameObjects().empty(); ++pass)
        for (Ref<GameObject> go : RefsTo(AllGameObjects()))
            if (go && !go->transform().parent())
                DestroyObjectNow(*go);
    if (!AllGameObjects().empty())
        spdlog::error("Shutdown: objects were still being created while destroying; {} left",
                      AllGameObjects().size());
    Compact();
    // Sequences die before the subsystems whose handles their frames may hold.
    coroutines_.Clear();
    // Last added, first shut down. Each one gets OnShutdown while all the others still exist; only
    // then are they freed.
    for (auto it = subsystems_.rbegin(); it != subsystems_.rend(); ++it)
        (*it)->OnShutdown();
    subsystemByType_.clear();
    // Popped one by one to free them in reverse order too, as clearing a vector promises no order.
    while (!subsystems_.empty())
        subsystems_.pop_back();
    statics_.clear();
}

// Reaches live components only. The size is read again at each turn, so one that a hook adds
// during the pass is told as well if it is live. SendApplicationFocus works the same way.
void Engine::SendApplicationPause(bool paused) {
    EngineScope scope(*this);
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->live_)
            c->OnApplicationPause(paused);
}

void Engine::SendApplicationFocus(bool focused) {
    EngineScope scope(*this);
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->live_)
            c->OnApplicationFocus(focused);
}

// The check comes before every route, including a custom opener. True means the link was accepted
// or handed on, not that a browser has shown it.
bool Engine::OpenURL(std::string_view url) {
    if (const char* problem = UrlProblem(url)) {
        spdlog::warn("OpenURL refused '{}': {}", url, problem);
        return false;
    }
    std::string u(url);
    if (urlOpener_) {
        urlOpener_(u);
        return true;
    }
    if (options_.headless) {
        spdlog::info("OpenURL (headless, not opened): {}", u);
        return true;
    }
    // No shell: the URL is one argument of xdg-open.
    char* argv[] = {const_cast<char*>("xdg-open"), u.data(), nullptr};
    pid_t pid;
    // Returns an error number directly, with 0 for success, and looks the program up in PATH.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        spdlog::warn("OpenURL: could not start xdg-open for {}", u);
        return false;
    }
    // xdg-open hands the link to the browser and exits; reap it without blocking later.
    openers_.push_back(pid);
    // waitpid gives 0 while the process still runs, so that one stays listed. Its id, once it has
    // exited, or -1, when there is nothing to wait for, removes it. The rest are looked at on the
    // next call.
    std::erase_if(openers_, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    return true;
}

void Engine::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        spdlog::error("SetLayerName({}, '{}'): layers are 0 to 31", layer, name);
        return;
    }
    layerNames_[layer] = std::move(name);
}

// Unnamed layers are skipped, so an empty name gives -1 instead of the first unnamed layer. If two
// layers share a name, the lower one wins.
int Engine::NameToLayer(std::string_view name) const {
    for (int i = 0; i < 32; ++i)
        if (!layerNames_[i].empty() && layerNames_[i] == name)
            return i;
    return -1;
}

const std::string& Engine::LayerToName(int layer) const {
    // Static, so the reference returned for a layer out of range stays valid after the call.
    static const std::string none;
    return layer >= 0 && layer < 32 ? layerNames_[layer] : none;
}

} // namespace bf
