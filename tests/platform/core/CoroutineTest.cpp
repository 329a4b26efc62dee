// Timed sequences: where in the frame each wait resumes, scaled and unscaled time,
// stopping by handle, by deactivation and by destruction, and nesting.
#include <functional>

#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/core/Time.h"

namespace bf::test {
namespace {

constexpr float kStep = 0.02f; // one physics step per frame

class Sequences : public ::testing::Test {
protected:
    // Puts a probe on a new object of its own. The probe writes its hooks to the shared log as
    // "name:Hook", next to what the sequences write, so one list shows the order of both.
    Probe* Owner(const char* name = "P") {
        return engine.CreateGameObject(name)->AddComponent<Probe>(name, log);
    }
    CallLog log; // outlives the engine, whose shutdown still logs
    Engine engine{EngineOptions{.seed = 1}};
};

// Parameters are copied into the coroutine frame; captures of a temporary lambda would not be.
Coroutine EveryWait(CallLog* log) {
    log->push_back("S:begin");
    co_await NextFrame{};
    log->push_back("S:NextFrame");
    co_await WaitForFixedUpdate{};
    log->push_back("S:FixedStep");
    co_await WaitForEndOfFrame{};
    log->push_back("S:EndOfFrame");
    co_await WaitForSeconds{0.05f};
    log->push_back("S:Seconds");
}

TEST_F(Sequences, EachWaitResumesAtItsPointOfTheFrame) {
    Probe* p = Owner();
    p->StartCoroutine(EveryWait(&log));
    EXPECT_EQ(log.back(), "S:begin") << "a sequence runs at once up to its first wait";

    log.clear();
    engine.Frame(kStep);
    engine.Frame(kStep);
    // The wait for the next frame resumes between Update and LateUpdate. The fixed-step wait
    // begins after frame 1 has done its physics, so it resumes after the FixedUpdate of frame 2.
    // The end of the frame comes after LateUpdate.
    EXPECT_EQ(log, (CallLog{"P:Start", "P:FixedUpdate", "P:Update", "S:NextFrame", "P:LateUpdate",
                            "P:FixedUpdate", "S:FixedStep", "P:Update", "P:LateUpdate",
                            "S:EndOfFrame"}));

    // 0.05 s from the end of frame 2 (t = 0.04) is reached in frame 5 (t = 0.10).
    log.clear();
    engine.StepFrames(2, kStep);
    EXPECT_EQ(Only(log, {"Seconds"}), CallLog{});
    engine.Frame(kStep);
    EXPECT_EQ(log.back(), "P:LateUpdate");
    // A finished timed wait resumes at the same point as NextFrame: after Update, with only
    // LateUpdate left to log.
    EXPECT_EQ(log[log.size() - 2], "S:Seconds");
    EXPECT_EQ(engine.coroutines().Count(), 0u);
}

// Never finishes by itself, so it ends only by being stopped. The counter it points to has to live
// at least that long.
Coroutine CountFrames(int* frames) {
    for (;;) {
        co_await NextFrame{};
        ++*frames;
    }
}

// Sets the flag once a single timed wait is over, scaled for Kind::Seconds and real time for any
// other kind.
Coroutine Flag(bool* done, Wait::Kind kind, float seconds) {
    if (kind == Wait::Kind::Seconds)
        co_await WaitForSeconds{seconds};
    else
        co_await WaitForSecondsRealtime{seconds};
    *done = true;
}

TEST_F(Sequences, TimeScaleZeroPausesScaledWaitsOnly) {
    Probe* p = Owner();
    bool scaled = false, realtime = false;
    int frames = 0;
    p->StartCoroutine(Flag(&scaled, Wait::Kind::Seconds, 0.1f));
    p->StartCoroutine(Flag(&realtime, Wait::Kind::RealSeconds, 0.1f));
    p->StartCoroutine(CountFrames(&frames));

    Time::SetTimeScale(0);
    // Half a second of real time in ten frames: enough for the 0.1 s real-time wait, while the
    // scaled clock does not move. Waits for the next frame count frames and are not held up by the
    // pause.
    engine.StepFrames(10, 0.05f);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(realtime);
    EXPECT_EQ(frames, 10);

    Time::SetTimeScale(1);
    // Two frames of 0.05 s reach the 0.1 s exactly, counted from where the scaled clock stopped.
    engine.StepFrames(2, 0.05f);
    EXPECT_TRUE(scaled);
    EXPECT_EQ(frames, 12);
}

TEST_F(Sequences, RealtimeWaitsCountTheWholeOfALongFrame) {
    bool done = false;
    Owner()->StartCoroutine(Flag(&done, Wait::Kind::RealSeconds, 1.5f));
    engine.Frame(2.0f); // scaled time is clipped to a third of a second
    EXPECT_TRUE(done);
}

TEST_F(Sequences, SecondsAreCountedWithoutLosingAFrameToRounding) {
    struct Case {
        float frameTime;
        float seconds;
        int frames; // frames after which the wait is over
    };
    // Frame times such as 0.01 have no exact binary form, so ten of them may sum to just under 0.1
    // and a plain comparison could cost an eleventh frame. Rounding must not end a wait early
    // either: three frames of 0.03 make 0.09, so 0.1 takes four. A wait of zero still takes one
    // frame.
    const Case cases[] = {
        {0.01f, 0.1f, 10}, {1.0f / 60.0f, 0.5f, 30}, {0.05f, 0.1f, 2},
        {1.0f / 120.0f, 1.0f, 120}, {0.02f, 0.0f, 1}, {0.03f, 0.1f, 4},
    };
    for (const Case& c : cases) {
        // A fresh engine for each case starts the clock anew, so rounding left by one case cannot
        // affect the next.
        Engine local;
        Probe* p = local.CreateGameObject("p")->AddComponent<Probe>("p", log);
        bool done = false;
        p->StartCoroutine(Flag(&done, Wait::Kind::Seconds, c.seconds));
        int frames = 0;
        // The cap turns a wait that never ends into a failed comparison instead of a hang.
        while (!done && frames < 1000) {
            local.Frame(c.frameTime);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.seconds << " s in frames of " << c.frameTime << " s";
    }
}

Coroutine Until(bool* condition, bool* done, bool whileForm) {
    // Both forms wait for the same event, since WaitWhile is given the negated condition. One test
    // body can therefore serve both.
    if (whileForm)
        co_await WaitWhile([condition] { return !*condition; });
    else
        co_await WaitUntil([condition] { return *condition; });
    *done = true;
}

TEST_F(Sequences, UntilAndWhileResumeOnTheFirstFrameTheConditionAllows) {
    for (bool whileForm : {false, true}) {
        Probe* p = Owner();
        bool condition = false, done = false;
        int updates = 0;
        // Set by Update, seen by the check that follows Update in the same frame.
        p->on["Update"] = [&](Probe&) { condition = ++updates == 3; };
        p->StartCoroutine(Until(&condition, &done, whileForm));
        // The first two updates leave the condition false. The third sets it, and the sequence has
        // to finish in that same frame.
        engine.StepFrames(2, kStep);
        EXPECT_FALSE(done);
        engine.Frame(kStep);
        EXPECT_TRUE(done) << (whileForm ? "WaitWhile" : "WaitUntil");
        // The hook holds references to locals of this loop body, so the probe must be gone before
        // they go out of scope.
        engine.DestroyImmediate(&p->gameObject());
    }
}

TEST_F(Sequences, DeactivationStopsSequencesButDisablingDoesNot) {
    GameObject* parent = engine.CreateGameObject("parent");
    // The sequence runs on a child while the parent is switched off below, which shows that losing
    // activity through the hierarchy also stops it.
    GameObject* child = engine.CreateGameObject("child", &parent->transform());
    Probe* p = child->AddComponent<Probe>("C", log);
    int frames = 0;
    CoroutineHandle h = p->StartCoroutine(CountFrames(&frames));
    engine.StepFrames(2, kStep);
    EXPECT_EQ(frames, 2);

    p->SetEnabled(false);
    engine.StepFrames(2, kStep);
    EXPECT_EQ(frames, 4) << "a disabled component keeps its sequences";
    p->SetEnabled(true);

    parent->SetActive(false);
    EXPECT_FALSE(engine.coroutines().IsRunning(h));
    parent->SetActive(true);
    engine.StepFrames(2, kStep);
    EXPECT_EQ(frames, 4) << "reactivation does not restart a stopped sequence";
    // One entry is from disabling the component and one from deactivating the parent. The hook is
    // the same for both, but only the second stopped the sequence.
    EXPECT_EQ(Only(log, {"OnDisable"}), (CallLog{"C:OnDisable", "C:OnDisable"}));

    child->SetActive(false);
    int never = 0;
    // Refusal shows as a null handle, and the count below confirms that nothing was left with the
    // scheduler.
    EXPECT_FALSE(p->StartCoroutine(CountFrames(&never))) << "no sequence on an inactive object";
    EXPECT_EQ(engine.coroutines().Count(), 0u);
}

// Lives as a local inside a coroutine, so its destructor logs the moment that frame is freed,
// whether the sequence ran to its end or was stopped at a wait.
struct FrameGuard {
    CallLog* log;
    const char* name;
    ~FrameGuard() { log->push_back(std::string(name) + ":released"); }
};

// With `waits` at 0 it runs from begin to end without suspending, which lets the parent test both
// a child that takes frames and one that finishes on the spot.
Coroutine Child(CallLog* log, int waits) {
    FrameGuard guard{log, "child"};
    log->push_back("child:begin");
    for (int i = 0; i < waits; ++i)
        co_await NextFrame{};
    log->push_back("child:end");
}

Coroutine Parent(CallLog* log) {
    FrameGuard guard{log, "parent"};
    log->push_back("parent:begin");
    co_await Child(log, 2);
    log->push_back("parent:after waiting child");
    co_await Child(log, 0);
    log->push_back("parent:end");
}

TEST_F(Sequences, NestedSequenceRunsInlineAndResumesItsParent) {
    Probe* p = Owner();
    p->StartCoroutine(Parent(&log));
    EXPECT_EQ(log, (CallLog{"P:Awake", "P:OnEnable", "parent:begin", "child:begin"}));

    log.clear();
    engine.StepFrames(2, 0.01f);
    // The child's second wait ends in frame 2, and everything after it happens in that frame too:
    // the parent resumes at once, runs the second child straight through and finishes. Each child
    // is released before its parent goes on.
    EXPECT_EQ(Only(log, {"begin", "end", "after waiting child", "released"}),
              (CallLog{"child:end", "child:released", "parent:after waiting child", "child:begin",
                       "child:end", "child:released", "parent:end", "parent:released"}));
    EXPECT_EQ(engine.coroutines().Count(), 0u);
}

TEST_F(Sequences, StoppingAParentReleasesTheChildItWaitsOn) {
    Probe* p = Owner();
    CoroutineHandle h = p->StartCoroutine(Parent(&log));
    // After one frame the child is at its second wait, so both frames are suspended when the
    // parent is stopped.
    engine.Frame(kStep);
    log.clear();
    p->StopCoroutine(h);
    // The child is released first because it belongs to the await expression inside the parent's
    // frame, which is torn down before the parent's earlier local.
    EXPECT_EQ(log, (CallLog{"child:released", "parent:released"}));
    engine.StepFrames(3, kStep);
    EXPECT_EQ(Only(log, {"end"}), CallLog{});
}

// The name is taken by value so that it lives in the coroutine frame; a reference to the caller's
// temporary would dangle after the first wait.
Coroutine Tick(CallLog* log, std::string name) {
    for (;;) {
        co_await NextFrame{};
        log->push_back(name);
    }
}

// Its frame, when freed, stops another sequence and starts a new one.
struct Meddler {
    Component* owner;
    CoroutineHandle victim;
    CallLog* log;
    // Runs while the scheduler is in the middle of freeing a sequence, so both calls re-enter it
    // at an awkward moment.
    ~Meddler() {
        owner->StopCoroutine(victim);
        owner->StartCoroutine(Tick(log, "started while freeing"));
    }
};

Coroutine Meddle(Component* owner, CoroutineHandle victim, CallLog* log) {
    // Created before the first wait, so it already exists when StartCoroutine returns and stopping
    // the sequence is bound to run its destructor.
    Meddler meddler{owner, victim, log};
    for (;;)
        co_await NextFrame{};
}

TEST_F(Sequences, FreeingAFrameMayStopAndStartSequences) {
    Probe* p = Owner();
    CoroutineHandle victim = p->StartCoroutine(Tick(&log, "victim"));
    CoroutineHandle meddler = p->StartCoroutine(Meddle(p, victim, &log));
    p->StopCoroutine(meddler);
    EXPECT_FALSE(engine.coroutines().IsRunning(victim));
    // Two sequences went away and one was started from the destructor, which leaves exactly one.
    EXPECT_EQ(engine.coroutines().Count(), 1u);
    engine.Frame(kStep);
    EXPECT_EQ(std::count(log.begin(), log.end(), "started while freeing"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "victim"), 0);
}

TEST_F(Sequences, StopByHandleOrAll) {
    Probe* p = Owner();
    CoroutineHandle a = p->StartCoroutine(Tick(&log, "a"));
    CoroutineHandle b = p->StartCoroutine(Tick(&log, "b"));
    // Handles of two live sequences have to differ, or stopping one could stop the other.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a && b);
    engine.Frame(kStep);
    p->StopCoroutine(a);
    EXPECT_FALSE(engine.coroutines().IsRunning(a));
    EXPECT_TRUE(engine.coroutines().IsRunning(b));
    log.clear();
    engine.Frame(kStep);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b"), 1);

    p->StopCoroutine(a); // stopping twice, or an unknown handle, is harmless
    p->StopCoroutine(CoroutineHandle{});
    p->StopAllCoroutines();
    log.clear();
    engine.Frame(kStep);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b"), 0);
}

// Takes a pointer to the handle because the handle does not exist yet when the coroutine is
// called. It is filled in when StartCoroutine returns, so it may only be read after the first
// wait.
Coroutine StopsItself(CallLog* log, CoroutineHandle* self, Component* owner) {
    co_await NextFrame{};
    // The running frame cannot be freed under its own code, so the stop takes hold when the
    // sequence next suspends.
    owner->StopCoroutine(*self);
    log->push_back("runs on to its next wait");
    co_await NextFrame{};
    log->push_back("never");
}

TEST_F(Sequences, ASequenceMayStopItself) {
    Probe* p = Owner();
    CoroutineHandle h;
    h = p->StartCoroutine(StopsItself(&log, &h, p));
    engine.StepFrames(3, kStep);
    EXPECT_EQ(std::count(log.begin(), log.end(), "runs on to its next wait"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "never"), 0);
}

Coroutine Spawner(CallLog* log, Component* owner, int count) {
    for (int i = 0; i < count; ++i)
        owner->StartCoroutine(Tick(log, "spawned"));
    log->push_back("spawner:started all");
    co_await NextFrame{};
    log->push_back("spawner:resumed");
}

TEST_F(Sequences, SequencesStartedFromASequenceWaitForTheirOwnTurn) {
    Probe* p = Owner();
    p->StartCoroutine(Spawner(&log, p, 40)); // enough to move the scheduler's storage
    // The spawner is still in its first part while forty others are added, so the scheduler must
    // not rely on an entry address taken before it ran.
    EXPECT_EQ(log.back(), "spawner:started all");
    log.clear();
    engine.Frame(kStep);
    EXPECT_EQ(std::count(log.begin(), log.end(), "spawner:resumed"), 1);
    // Exactly forty: each new sequence had one turn in this frame, none was skipped and none ran
    // twice. The spawner itself has finished, leaving forty in the count.
    EXPECT_EQ(std::count(log.begin(), log.end(), "spawned"), 40);
    EXPECT_EQ(engine.coroutines().Count(), 40u);
}

TEST_F(Sequences, NoSequenceStartsOnADyingObject) {
    Probe* p = Owner();
    // Starts out non-null, so the check below passes only if the hook ran and was given a null
    // handle.
    CoroutineHandle started{1};
    p->on["OnDestroy"] = [&](Probe& self) { started = self.StartCoroutine(EveryWait(&log)); };
    engine.DestroyImmediate(&p->gameObject());
    EXPECT_FALSE(started);
    EXPECT_EQ(Only(log, {"begin"}), CallLog{}) << "not even its first part runs";
}

Coroutine AwaitCondition(CallLog* log, std::function<bool()> condition) {
    // The condition is moved into the wait, so it is stored with the suspended sequence.
    // Destroying that sequence from within the condition therefore frees the function being
    // called.
    co_await WaitUntil(std::move(condition));
    log->push_back("condition:met");
}

TEST_F(Sequences, AConditionMayStartSequencesOrDestroyItsOwner) {
    Probe* starter = Owner("starter");
    starter->StartCoroutine(AwaitCondition(&log, [&] {
        for (int i = 0; i < 40; ++i) // enough to move the scheduler's storage
            starter->StartCoroutine(Tick(&log, "spawned"));
        return true;
    }));
    Probe* doomed = Owner("doomed");
    Ref<GameObject> ref(&doomed->gameObject());
    doomed->StartCoroutine(AwaitCondition(&log, [&] {
        engine.DestroyImmediate(ref); // frees the sequence that holds this very condition
        return false;
    }));
    engine.Frame(kStep);
    EXPECT_FALSE(ref);
    // Only the starter's condition was met. The other returned false, and its sequence was already
    // gone by then.
    EXPECT_EQ(std::count(log.begin(), log.end(), "condition:met"), 1);
    engine.Frame(kStep);
    // Forty after two frames means that sequences started during the condition check got their
    // first turn in the second frame, not in the one that started them.
    EXPECT_EQ(std::count(log.begin(), log.end(), "spawned"), 40);
}

Coroutine DestroysItsObject(CallLog* log, Component* owner) {
    co_await NextFrame{};
    owner->engine().DestroyImmediate(&owner->gameObject());
    // The owner pointer is dangling from here on, so only the log may be touched; it belongs to
    // the fixture and outlives the sequence.
    log->push_back("still running after the owner died");
    co_await NextFrame{};
    log->push_back("never");
}

TEST_F(Sequences, DestroyingTheOwnerEndsItsSequences) {
    Probe* p = Owner();
    p->StartCoroutine(DestroysItsObject(&log, p));
    Probe* q = Owner("Q");
    // Started on the same owner, so it has to be stopped and its frame released when the other
    // sequence destroys that owner.
    p->StartCoroutine(Parent(&log));
    q->StartCoroutine(Tick(&log, "q"));
    // Destroys the component and not its object. The request waits for the end of the coming
    // frame, which is why its sequence still gets one turn.
    engine.Destroy(q);
    engine.StepFrames(3, kStep);
    EXPECT_EQ(std::count(log.begin(), log.end(), "still running after the owner died"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "never"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "q"), 1) << "deferred destruction: one more frame";
    EXPECT_EQ(std::count(log.begin(), log.end(), "parent:released"), 1);
    EXPECT_EQ(engine.coroutines().Count(), 0u);
}

} // namespace
} // namespace bf::test
