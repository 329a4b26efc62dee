// Order of the component hooks: creation, first frame, every frame, activation,
// enabling, destruction and application events.
#include <utility>

#include <gtest/gtest.h>

#include "Probe.h"

namespace bf::test {
namespace {

constexpr float kStep = 0.02f; // one frame that runs exactly one physics step

class Lifecycle : public ::testing::Test {
protected:
    CallLog log; // outlives the engine, whose shutdown still logs
    Engine engine{EngineOptions{.seed = 1}};
};

// The engine calls a per-frame hook only on types that override it, however they do.
struct Plain : Component {};
struct Updates : Component {
    int updates = 0;
    void Update() override { ++updates; }
};
// Overrides nothing itself; its Update comes from the base and must be detected all the same.
struct InheritsUpdate : Updates {};
struct Physics : Component {
    int steps = 0, lates = 0;
    void FixedUpdate() override { ++steps; }
    void LateUpdate() override { ++lates; }
};
class Hidden : public Component {
public:
    int updates = 0;

private:
    void Update() override { ++updates; }
};
static_assert(FrameHooksOf<Plain>() == 0);
static_assert(FrameHooksOf<Updates>() == kUpdateHook);
static_assert(FrameHooksOf<InheritsUpdate>() == kUpdateHook);
static_assert(FrameHooksOf<Physics>() == (kFixedUpdateHook | kLateUpdateHook));
static_assert(FrameHooksOf<Hidden>() & kUpdateHook, "a private override cannot be seen, so it is called");

TEST_F(Lifecycle, PerFrameHooksReachEveryTypeThatOverridesThem) {
    GameObject* go = engine.CreateGameObject("go");
    // Removing this first component later leaves a hole ahead of the other three, which must still
    // get their hooks.
    go->AddComponent<Plain>();
    auto* inherits = go->AddComponent<InheritsUpdate>();
    auto* physics = go->AddComponent<Physics>();
    auto* hidden = go->AddComponent<Hidden>();
    engine.CreateGameObject("other")->AddComponent<Plain>();
    engine.DestroyImmediate(go->GetComponent<Plain>()); // holes, then compaction, keep the bits in step
    engine.StepFrames(3, kStep);
    EXPECT_EQ(inherits->updates, 3);
    EXPECT_EQ(physics->steps, 3);
    EXPECT_EQ(physics->lates, 3);
    EXPECT_EQ(hidden->updates, 3);
}

TEST_F(Lifecycle, TemplateWithChildrenRunsEveryHookInOrder) {
    engine.RegisterTemplate("Soldier", [this](GameObject& root) {
        // The builder runs to its end before the first Awake, so it can put together and configure
        // the whole tree before a hook sees it.
        root.AddComponent<Probe>("A", log);
        root.AddComponent<Probe>("B", log);
        GameObject* arm = engine.CreateGameObject("Arm", &root.transform());
        arm->AddComponent<Probe>("C", log);
        GameObject* hand = engine.CreateGameObject("Hand", &arm->transform());
        hand->AddComponent<Probe>("D", log);
        EXPECT_TRUE(log.empty()) << "nothing wakes while the builder runs";
    });

    GameObject* soldier = engine.Instantiate("Soldier");
    ASSERT_NE(soldier, nullptr);
    // Waking goes depth first, parent before child, and finishes Awake and OnEnable of one
    // component before it turns to the next.
    EXPECT_EQ(log, (CallLog{"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable", "C:Awake",
                            "C:OnEnable", "D:Awake", "D:OnEnable"}));

    log.clear();
    engine.Frame(kStep);
    // A hook runs on all four components before the next hook begins, and Start precedes the first
    // physics step.
    EXPECT_EQ(log, (CallLog{"A:Start", "B:Start", "C:Start", "D:Start",              //
                            "A:FixedUpdate", "B:FixedUpdate", "C:FixedUpdate", "D:FixedUpdate", //
                            "A:Update", "B:Update", "C:Update", "D:Update",          //
                            "A:LateUpdate", "B:LateUpdate", "C:LateUpdate", "D:LateUpdate"}));

    log.clear();
    // Destroy only schedules the removal. The soldier still takes part in the whole frame, then
    // every OnDisable comes before the first OnDestroy. Start is missing since it ran a frame ago.
    engine.Destroy(soldier);
    engine.Frame(kStep);
    EXPECT_EQ(log, (CallLog{"A:FixedUpdate", "B:FixedUpdate", "C:FixedUpdate", "D:FixedUpdate",
                            "A:Update", "B:Update", "C:Update", "D:Update",          //
                            "A:LateUpdate", "B:LateUpdate", "C:LateUpdate", "D:LateUpdate",
                            "A:OnDisable", "B:OnDisable", "C:OnDisable", "D:OnDisable",
                            "A:OnDestroy", "B:OnDestroy", "C:OnDestroy", "D:OnDestroy"}));

    log.clear();
    engine.Frame(kStep);
    EXPECT_TRUE(log.empty());
}

TEST_F(Lifecycle, StartWaitsUntilSiblingsAddedLaterHaveAwoken) {
    GameObject* go = engine.CreateGameObject("go");
    Probe* a = go->AddComponent<Probe>("A", log);
    Probe* b = go->AddComponent<Probe>("B", log);
    bool siblingAwakeAtStart = false;
    // Runs inside the frame below, when b has been assigned and has awoken. Calling Start straight
    // from AddComponent would find no sibling yet.
    a->on["Start"] = [&](Probe&) { siblingAwakeAtStart = b->awoken(); };

    EXPECT_EQ(log, (CallLog{"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable"}));
    engine.Frame(kStep);
    EXPECT_EQ(Only(log, {"Start"}), (CallLog{"A:Start", "B:Start"}));
    EXPECT_TRUE(siblingAwakeAtStart);
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsAndUpdatesNextFrame) {
    GameObject* go = engine.CreateGameObject("go");
    Probe* a = go->AddComponent<Probe>("A", log);
    engine.Frame(kStep);
    a->on["Update"] = [&](Probe& self) {
        self.gameObject().AddComponent<Probe>("B", log);
        self.on.erase("Update");
    };

    log.clear();
    // B wakes at once, in the middle of A's Update, but the frame under way gives it no Update and
    // no LateUpdate. It joins with Start at the beginning of the next one.
    engine.Frame(kStep);
    EXPECT_EQ(Only(log, {"Awake", "OnEnable", "Start", "Update", "LateUpdate"}),
              (CallLog{"A:Update", "B:Awake", "B:OnEnable", "A:LateUpdate"}));

    log.clear();
    engine.Frame(kStep);
    EXPECT_EQ(Only(log, {"Start", "FixedUpdate", "Update", "LateUpdate"}),
              (CallLog{"B:Start", "A:FixedUpdate", "B:FixedUpdate", "A:Update", "B:Update",
                       "A:LateUpdate", "B:LateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentAwakesButRunsNothingUntilEnabled) {
    engine.RegisterTemplate("Idle", [this](GameObject& root) {
        // Disabling inside the builder happens before waking, so OnEnable does not fire. On an
        // object already live, AddComponent would have run Awake and OnEnable before SetEnabled
        // got its turn.
        root.AddComponent<Probe>("P", log)->SetEnabled(false);
    });
    Probe* p = engine.Instantiate("Idle")->GetComponent<Probe>();
    engine.StepFrames(2, kStep);
    EXPECT_EQ(log, (CallLog{"P:Awake"}));
    EXPECT_FALSE(p->isActiveAndEnabled());

    log.clear();
    p->SetEnabled(true);
    engine.Frame(kStep);
    // Enabling brings OnEnable, and the Start that was held back comes before the component's
    // first FixedUpdate.
    EXPECT_EQ(log, (CallLog{"P:OnEnable", "P:Start", "P:FixedUpdate", "P:Update", "P:LateUpdate"}));

    log.clear();
    p->SetEnabled(false);
    engine.Frame(kStep);
    p->SetEnabled(true);
    engine.Frame(kStep);
    EXPECT_EQ(log, (CallLog{"P:OnDisable", "P:OnEnable", "P:FixedUpdate", "P:Update",
                            "P:LateUpdate"}))
        << "Start runs once, however often the component is re-enabled";
}

TEST_F(Lifecycle, ActivationFiresEnableAndDisableOncePerChange) {
    GameObject* parent = engine.CreateGameObject("parent");
    GameObject* child = engine.CreateGameObject("child", &parent->transform());
    child->SetActive(false);
    child->AddComponent<Probe>("C", log);
    EXPECT_TRUE(log.empty()) << "an inactive object does not wake";

    struct Case {
        GameObject* target;
        bool active;
        CallLog expected;
    };
    // The rows run in order, and each starts from the state the row before left. Turning child off
    // under an inactive parent logs nothing, but it flips the child's own flag, which is why the
    // parent's return in the fourth row enables nothing.
    const Case cases[] = {
        {child, true, {"C:Awake", "C:OnEnable"}},
        {parent, false, {"C:OnDisable"}},
        {child, false, {}}, // already inactive in the hierarchy
        {parent, true, {}}, // the child itself is still off
        {child, true, {"C:OnEnable"}},
        {child, true, {}}, // no change
    };
    for (const Case& c : cases) {
        log.clear();
        c.target->SetActive(c.active);
        EXPECT_EQ(log, c.expected) << c.target->name() << ".SetActive(" << c.active << ")";
    }
    EXPECT_TRUE(child->activeInHierarchy());
    parent->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(Lifecycle, AwakeMayDeactivateItsOwnObject) {
    engine.RegisterTemplate("Shy", [this](GameObject& root) {
        Probe* p = root.AddComponent<Probe>("A", log);
        p->on["Awake"] = [](Probe& self) { self.gameObject().SetActive(false); };
        root.AddComponent<Probe>("B", log);
    });
    GameObject* shy = engine.Instantiate("Shy");
    engine.Frame(kStep);
    // A deactivates the object from its Awake, which holds back its own OnEnable and the whole
    // waking of B. The frame in between changes nothing.
    EXPECT_EQ(log, (CallLog{"A:Awake"}));
    shy->SetActive(true);
    // Activation takes up where waking stopped: A's Awake is not repeated, and B gets its own for
    // the first time.
    EXPECT_EQ(log, (CallLog{"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable"}));
}

TEST_F(Lifecycle, AddComponentReturnsNullWhenTheComponentCannotLive) {
    GameObject* go = engine.CreateGameObject("go");
    Probe* p = go->AddComponent<Probe>("P", log);
    // Starts as a real pointer, so a null afterwards shows that the hook ran and AddComponent
    // refused.
    Component* addedWhileDying = p;
    p->on["OnDestroy"] = [&](Probe& self) {
        addedWhileDying = self.gameObject().AddComponent<Probe>("late", log);
    };
    engine.DestroyImmediate(go);
    EXPECT_EQ(addedWhileDying, nullptr);

    // An instance is gone before AddComponent returns, so the caller gets null and not a dangling
    // pointer.
    class SelfDestructing : public Component {
        void Awake() override { engine().DestroyImmediate(this); }
    };
    GameObject* other = engine.CreateGameObject("other");
    EXPECT_EQ(other->AddComponent<SelfDestructing>(), nullptr);
    EXPECT_TRUE(other->components().empty());
}

// Logs every hook a platform service receives, like Probe does for components.
class Recorder : public Subsystem {
public:
    // The log is held by reference and must outlive the recorder, which still writes to it on
    // shutdown.
    Recorder(std::string name, CallLog& log) : name_(std::move(name)), log_(log) {}
    std::function<void()> onPreUpdate;

    void OnFrameBegin() override { Hit("OnFrameBegin"); }
    void OnFixedStep(float) override { Hit("OnFixedStep"); }
    void OnPreUpdate() override {
        Hit("OnPreUpdate");
        // The member is emptied before the action runs, so it fires once, and the action may set a
        // new one without having it wiped afterwards.
        if (auto action = std::exchange(onPreUpdate, nullptr))
            action();
    }
    void OnPostUpdate() override { Hit("OnPostUpdate"); }
    void OnRender() override { Hit("OnRender"); }
    void OnFrameEnd() override { Hit("OnFrameEnd"); }
    void OnSceneLoaded(Scene& scene) override { Hit("OnSceneLoaded " + scene.name()); }
    void OnSceneUnloaded(Scene& scene) override { Hit("OnSceneUnloaded " + scene.name()); }
    void OnShutdown() override { Hit("OnShutdown"); }

private:
    void Hit(const std::string& hook) { log_.push_back(name_ + ":" + hook); }
    std::string name_;
    CallLog& log_;
};

Coroutine Phases(CallLog* log) {
    // Started from an Awake before the frame, this wait is over in the very next frame, after the
    // Update hooks.
    co_await NextFrame{};
    log->push_back("seq:NextFrame");
    co_await WaitForEndOfFrame{};
    log->push_back("seq:EndOfFrame");
}

TEST_F(Lifecycle, FrameRunsServicesComponentsAndSequencesInOneOrder) {
    Recorder& services = engine.AddSubsystem<Recorder>("S", log);
    engine.RegisterScene("First", [this](Scene&) {
        Probe* p = engine.CreateGameObject("p")->AddComponent<Probe>("P", log);
        p->on["Awake"] = [this](Probe& self) { self.StartCoroutine(Phases(&log)); };
        // LoadScene waits for the end of the frame: the switch shows in the log after rendering
        // and the end-of-frame sequences. LoadSceneNow below loads before it returns, so clearing
        // the log drops the events of the first load.
        p->on["Update"] = [](Probe& self) { self.engine().LoadScene("Next"); };
    });
    engine.RegisterScene("Next", [](Scene&) {});
    engine.LoadSceneNow("First");
    // A service may start another one from inside a hook; it joins the frame at once.
    services.onPreUpdate = [this] { engine.AddSubsystem<Recorder>("T", log); };

    log.clear();
    engine.Frame(kStep);
    // T joins during OnPreUpdate, too late for OnFrameBegin and OnFixedStep but in time for the
    // rest, this OnPreUpdate included. Components take their FixedUpdate before the services take
    // OnFixedStep. The old scene is torn down and reported before the new one is, and both come
    // before OnFrameEnd.
    EXPECT_EQ(log, (CallLog{"S:OnFrameBegin", "P:Start", "P:FixedUpdate", "S:OnFixedStep",
                            "S:OnPreUpdate", "T:OnPreUpdate", "P:Update", "seq:NextFrame",
                            "S:OnPostUpdate", "T:OnPostUpdate", "P:LateUpdate", "S:OnRender",
                            "T:OnRender", "seq:EndOfFrame", "P:OnDisable", "P:OnDestroy",
                            "S:OnSceneUnloaded First", "T:OnSceneUnloaded First",
                            "S:OnSceneLoaded Next", "T:OnSceneLoaded Next", "S:OnFrameEnd",
                            "T:OnFrameEnd"}));

    log.clear();
    engine.Shutdown();
    EXPECT_EQ(log, (CallLog{"T:OnShutdown", "S:OnShutdown"})) << "services stop in reverse order";
}

TEST_F(Lifecycle, ApplicationEventsReachLiveComponentsOnly) {
    GameObject* go = engine.CreateGameObject("go");
    go->AddComponent<Probe>("on", log);
    go->AddComponent<Probe>("off", log)->SetEnabled(false);
    engine.Frame(kStep);

    log.clear();
    engine.SendApplicationPause(true);
    engine.SendApplicationPause(false);
    EXPECT_EQ(log, (CallLog{"on:Pause", "on:Resume"}));

    log.clear();
    engine.Shutdown();
    // A disabled component gets neither the quit event nor a second OnDisable, but its OnDestroy
    // still comes.
    EXPECT_EQ(log, (CallLog{"on:OnApplicationQuit", "on:OnDisable", "on:OnDestroy", "off:OnDestroy"}));
    log.clear();
    engine.Shutdown();
    EXPECT_TRUE(log.empty()) << "Shutdown runs once";
}

} // namespace
} // namespace bf::test
