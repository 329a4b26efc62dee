// Weak references and destruction: deferred, delayed and immediate, from inside the
// hooks that are being called, and of whole hierarchies.
#include <gtest/gtest.h>
#include <spdlog/sinks/stdout_sinks.h>

#include "Probe.h"
#include "platform/core/Static.h"
#include "support/LogCapture.h"

namespace bf::test {
namespace {

constexpr float kFrame = 0.1f;

class Destruction : public ::testing::Test {
protected:
    CallLog log; // outlives the engine, whose shutdown still logs
    Engine engine{EngineOptions{.seed = 1}};
};

TEST_F(Destruction, RefsShareOneTargetAndAllTurnNullTogether) {
    GameObject* go = engine.CreateGameObject("go");
    Probe* p = go->AddComponent<Probe>("P", log);
    Ref<GameObject> a(go);
    Ref<GameObject> copy = a;
    Ref<GameObject> source(go);
    // Moving hands the target over and leaves the source null, while copying leaves both set.
    // Either way the new reference has to be told about the destruction like the rest.
    Ref<GameObject> moved(std::move(source));
    EXPECT_FALSE(source);
    // Converting to a base type must keep the link to the target, so that these two are cleared
    // together with the exactly typed references.
    Ref<Component> base = Ref<Probe>(p);
    Ref<Object> object(go);
    Ref<GameObject> reassigned;
    reassigned = copy;
    EXPECT_EQ(a.Get(), go);
    EXPECT_EQ(base.Get(), p);
    EXPECT_TRUE(a == go);

    engine.DestroyImmediate(go);
    // Pointers are listed so that the loop looks at the original references. A list of Ref values
    // would hold copies made after the destruction.
    for (const Ref<GameObject>* r : {&a, &copy, &moved, &reassigned})
        EXPECT_FALSE(*r);
    EXPECT_EQ(base.Get(), nullptr) << "a component dies with its object";
    EXPECT_EQ(object.Get(), nullptr);

    Ref<GameObject> fromDead = a;
    EXPECT_FALSE(fromDead);
    Ref<GameObject> none = nullptr;
    EXPECT_FALSE(none);
}

// The engine destroys its objects when its scope ends, and that clears the reference held outside
// it.
TEST_F(Destruction, RefOutlivesTheEngineThatOwnedItsTarget) {
    Ref<GameObject> survivor;
    {
        Engine other;
        survivor = other.CreateGameObject("doomed");
        EXPECT_TRUE(survivor);
    }
    EXPECT_FALSE(survivor);
}

// Only debug builds check; elsewhere `->` on a null Ref is the crash it always was.
TEST(RefDeathTest, DereferencingANullRefStopsWithItsTypeInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check is compiled into debug builds only";
#else
    // In this style the child process runs the test again from the start instead of continuing
    // from a bare fork, which matters when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The log goes to standard output, and a death test reads standard error.
    auto logToStderr = [] {
        // Called inside the death statements, so the default logger is replaced only in the child
        // process and the other tests keep theirs.
        spdlog::set_default_logger(
            std::make_shared<spdlog::logger>("stderr", std::make_shared<spdlog::sinks::stderr_sink_st>()));
    };
    // Never assigned, as opposed to the reference in the next case, whose target existed and was
    // destroyed. The two have to be told apart in the message.
    Ref<Probe> never;
    EXPECT_DEATH(
        {
            logToStderr();
            (void)never->label;
        },
        "null Ref<bf::test::.*Probe>: it was never set");
    EXPECT_DEATH(
        {
            logToStderr();
            Engine engine{EngineOptions{.seed = 1}};
            CallLog log;
            Ref<Probe> gone = engine.CreateGameObject("go")->AddComponent<Probe>("P", log);
            engine.DestroyImmediate(&gone->gameObject());
            (void)*gone;
        },
        "null Ref<bf::test::.*Probe>: its object was destroyed");
    EXPECT_DEATH(
        {
            logToStderr();
            Engine engine{EngineOptions{.seed = 1}};
            static StaticRef<Probe> instance;
            (void)instance->label;
        },
        "null Ref<bf::test::.*Probe>: it was never set");
#endif
}

TEST_F(Destruction, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* victim = engine.CreateGameObject("victim");
    victim->AddComponent<Probe>("V", log);
    Ref<GameObject> ref(victim);
    bool aliveInLateUpdate = false;
    bool aliveAtEndOfFrame = false;

    GameObject* killer = engine.CreateGameObject("killer");
    Probe* k = killer->AddComponent<Probe>("K", log);
    k->on["Update"] = [&](Probe& self) {
        self.engine().Destroy(ref);
        self.on.erase("Update");
    };
    k->on["LateUpdate"] = [&](Probe&) { aliveInLateUpdate = static_cast<bool>(ref); };
    // Looks at the victim after LateUpdate, at the last point where a sequence can run. It sits on
    // the killer, which survives, so its own members are still there when it resumes.
    struct Watch : Component {
        Ref<GameObject> target;
        bool* alive = nullptr;
        Coroutine Run() {
            co_await WaitForEndOfFrame{};
            *alive = static_cast<bool>(target);
        }
    };
    Watch* watch = killer->AddComponent<Watch>();
    watch->target = ref;
    watch->alive = &aliveAtEndOfFrame;
    watch->StartCoroutine(watch->Run());

    engine.Frame(kFrame);
    EXPECT_TRUE(aliveInLateUpdate);
    EXPECT_TRUE(aliveAtEndOfFrame);
    // Still alive at the end-of-frame wait, yet null once Frame returns: deferred destruction
    // comes after the sequences waiting for the end of the frame.
    EXPECT_FALSE(ref);
    EXPECT_EQ(Only(log, {"OnDisable", "OnDestroy"}), (CallLog{"V:OnDisable", "V:OnDestroy"}));
}

TEST_F(Destruction, DestroyWithADelayCountsScaledTime) {
    Ref<GameObject> ref(engine.CreateGameObject("timed"));
    // Three frames of 0.1 s make 0.3 s, the paused ten add nothing, and one more makes 0.4 s,
    // which passes 0.35.
    engine.Destroy(ref, 0.35f);
    engine.StepFrames(3, kFrame);
    EXPECT_TRUE(ref) << "0.3 s passed";
    engine.time().timeScale = 0;
    engine.StepFrames(10, kFrame);
    EXPECT_TRUE(ref) << "paused time does not count";
    engine.time().timeScale = 1;
    engine.Frame(kFrame);
    EXPECT_FALSE(ref);

    Ref<GameObject> tenth(engine.CreateGameObject("tenth"));
    engine.Destroy(tenth, 0.1f);
    engine.StepFrames(9, 0.01f);
    EXPECT_TRUE(tenth);
    engine.Frame(0.01f);
    EXPECT_FALSE(tenth) << "ten frames of 0.01 s make 0.1 s, rounding or not";
}

TEST_F(Destruction, DestroyingAComponentLeavesItsObject) {
    GameObject* go = engine.CreateGameObject("go");
    Probe* a = go->AddComponent<Probe>("A", log);
    go->AddComponent<Probe>("B", log);
    Ref<Probe> ra(a);
    engine.Destroy(a);
    engine.Frame(kFrame);
    EXPECT_FALSE(ra);
    ASSERT_EQ(go->components().size(), 1u);
    // The cast holds because this object was only ever given probes. The label tells which of the
    // two is left.
    EXPECT_EQ(static_cast<Probe*>(go->components()[0].get())->label, "B");
    EXPECT_EQ(Only(log, {"OnDisable", "OnDestroy"}), (CallLog{"A:OnDisable", "A:OnDestroy"}));
    // The type lookup has to forget the destroyed component as well, not just the list on its
    // object.
    EXPECT_EQ(engine.FindObjectsOfType<Probe>().size(), 1u);
}

TEST_F(Destruction, ChildrenDieWithTheirParentAndLeaveItsSiblings) {
    GameObject* root = engine.CreateGameObject("root");
    GameObject* keep = engine.CreateGameObject("keep", &root->transform());
    GameObject* doomed = engine.CreateGameObject("doomed", &root->transform());
    GameObject* grandchild = engine.CreateGameObject("grandchild", &doomed->transform());
    Ref<GameObject> rd(doomed), rg(grandchild);
    // Destroying the middle of the hierarchy takes the grandchild along and unlinks the object
    // from the root, whose remaining child must still be reachable at index 0.
    engine.DestroyImmediate(doomed);
    EXPECT_FALSE(rd);
    EXPECT_FALSE(rg);
    EXPECT_EQ(root->transform().childCount(), 1);
    EXPECT_EQ(root->transform().GetChild(0), &keep->transform());
}

TEST_F(Destruction, OnDestroyRunsOnlyForComponentsThatAwoke) {
    GameObject* sleeper = engine.CreateGameObject("sleeper");
    // Deactivated before the probe is added, so Awake never runs for it. The empty log at the end
    // shows that an object which never woke is not told that it dies.
    sleeper->SetActive(false);
    sleeper->AddComponent<Probe>("S", log);
    engine.Destroy(sleeper);
    engine.Frame(kFrame);
    EXPECT_TRUE(log.empty());
}

TEST_F(Destruction, DestroyInsideOnDestroyCallsEveryHookOnce) {
    GameObject* parent = engine.CreateGameObject("parent");
    parent->AddComponent<Probe>("P", log);
    GameObject* child = engine.CreateGameObject("child", &parent->transform());
    Probe* c = child->AddComponent<Probe>("C", log);
    GameObject* bystander = engine.CreateGameObject("bystander");
    bystander->AddComponent<Probe>("X", log);
    Ref<GameObject> rp(parent), rx(bystander);

    // The child takes its parent along, immediately and deferred, and a bystander too.
    c->on["OnDestroy"] = [&](Probe&) { // the probe itself is gone after the first line
        // Destroys the parent of the object that is being destroyed right now, so the teardown of
        // the parent meets a child whose own teardown has already begun.
        engine.DestroyImmediate(rp);
        engine.Destroy(rp);
        engine.Destroy(rx);
    };
    engine.Destroy(child);
    engine.Frame(kFrame);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rx) << "destroyed from OnDestroy: still this frame";
    // The child's hooks appear once although it was reached both directly and through its parent.
    // The bystander comes last because its destruction was queued while the queue was being worked
    // through.
    EXPECT_EQ(Only(log, {"OnDisable", "OnDestroy"}),
              (CallLog{"C:OnDisable", "C:OnDestroy", "P:OnDisable", "P:OnDestroy", "X:OnDisable",
                       "X:OnDestroy"}));
}

TEST_F(Destruction, DestroyingDuringUpdateSkipsTheVictimsRemainingHooks) {
    GameObject* go = engine.CreateGameObject("go");
    Probe* first = go->AddComponent<Probe>("first", log);
    Probe* self = go->AddComponent<Probe>("self", log);
    go->AddComponent<Probe>("next", log);
    GameObject* other = engine.CreateGameObject("other");
    other->AddComponent<Probe>("other", log);
    // A first full frame gets Start out of the way, so the log after the clear holds only the
    // hooks of the frame under test.
    engine.Frame(kFrame);

    // `self` destroys itself and the next object now, and `first` gets deferred destruction.
    Ref<GameObject> ro(other);
    self->on["Update"] = [&](Probe& s) {
        s.engine().Destroy(first);
        s.engine().DestroyImmediate(ro);
        // Comes last because `s` no longer refers to a live object after this call.
        s.engine().DestroyImmediate(&s);
    };
    log.clear();
    engine.Frame(0.01f); // no physics step this frame
    // The other object loses its Update because it died before its turn. The one marked for later
    // still gets LateUpdate and dies at the end. The next component on the same object must not be
    // skipped when its neighbour is removed from the list during the walk.
    EXPECT_EQ(log, (CallLog{"first:Update", "self:Update", "other:OnDisable", "other:OnDestroy",
                            "self:OnDisable", "self:OnDestroy", "next:Update", "first:LateUpdate",
                            "next:LateUpdate", "first:OnDisable", "first:OnDestroy"}));
    EXPECT_EQ(go->components().size(), 1u);
}

TEST_F(Destruction, OnDisableOfTheVictimMayDestroyItAgain) {
    GameObject* go = engine.CreateGameObject("go");
    Probe* p = go->AddComponent<Probe>("P", log);
    // Asks again for a destruction that is already under way. The log below must show OnDisable
    // and OnDestroy once each, with no recursion.
    p->on["OnDisable"] = [](Probe& self) { self.engine().DestroyImmediate(&self.gameObject()); };
    Ref<GameObject> ref(go);
    engine.DestroyImmediate(go);
    EXPECT_FALSE(ref);
    EXPECT_EQ(log, (CallLog{"P:Awake", "P:OnEnable", "P:OnDisable", "P:OnDestroy"}));
}

TEST_F(Destruction, ADyingObjectTakesNoNewChildren) {
    GameObject* bystander = engine.CreateGameObject("bystander");
    GameObject* dying = engine.CreateGameObject("dying");
    Ref<GameObject> spark, moved;
    dying->AddComponent<Probe>("D", log)->on["OnDestroy"] = [&](Probe& self) {
        spark = engine.CreateGameObject("spark", &self.transform());
        // This probe shows that the new object is an ordinary live one: it logs nothing about
        // destruction until it is destroyed on purpose further down.
        spark->AddComponent<Probe>("S", log);
        // Stays null until the hook has run, so the later check on it proves both that the hook
        // ran and that the bystander survived.
        moved = bystander;
        bystander->transform().SetParent(&self.transform());
    };
    LogCapture errors;
    engine.DestroyImmediate(dying);
    ASSERT_TRUE(spark) << "created at the root instead";
    EXPECT_EQ(spark->transform().parent(), nullptr);
    ASSERT_TRUE(moved) << "the move is refused";
    EXPECT_EQ(moved->transform().parent(), nullptr);
    EXPECT_NE(errors.Text().find("being destroyed"), std::string::npos);
    engine.Destroy(spark);
    engine.Frame(kFrame);
    EXPECT_EQ(Only(log, {"OnDestroy"}), (CallLog{"D:OnDestroy", "S:OnDestroy"}));
}

TEST_F(Destruction, ShutdownDestroysEverythingEvenWhenOnDestroyDestroysOthers) {
    GameObject* a = engine.CreateGameObject("a");
    GameObject* b = engine.CreateGameObject("b");
    // Holds a plain pointer, which is still valid because shutdown reaches `a` first. It then has
    // to cope with `b` having disappeared from the objects it was about to destroy.
    a->AddComponent<Probe>("A", log)->on["OnDestroy"] = [b](Probe& self) {
        self.engine().DestroyImmediate(b);
    };
    b->AddComponent<Probe>("B", log)->on["OnDestroy"] = [&](Probe& self) {
        // Adds an object while the engine is being emptied, so a single pass over the objects
        // present at the start would leave it behind.
        self.engine().CreateGameObject("late")->AddComponent<Probe>("L", log);
    };
    Ref<GameObject> ra(a), rb(b);
    engine.Shutdown();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_TRUE(engine.AllGameObjects().empty()) << "objects created while shutting down die too";
    // B is logged once although both A and the shutdown would destroy it, and L comes last because
    // it is created only when B dies.
    EXPECT_EQ(Only(log, {"OnDestroy"}), (CallLog{"A:OnDestroy", "B:OnDestroy", "L:OnDestroy"}));
}

} // namespace
} // namespace bf::test
