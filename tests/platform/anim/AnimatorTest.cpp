/*
 * Checks the animator's state machine by building small controllers in code, attaching them to an
 * Animator on a headless engine and stepping that engine. A test sets parameters or calls Play or
 * CrossFade, steps frames or seconds, and then reads back the state, normalised time, blend or log
 * text. Parameter changes show up as transitions only once a frame is stepped, while Play can be
 * read back at once. Durations are therefore picked to land just before or just after a fade or
 * exit point. The last two tests cover what a controller refuses to take in and what happens on an
 * engine that has no AnimationSystem.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "support/LogCapture.h"

using namespace bf;
using Mode = AnimatorConditionMode;

namespace {

// A small figure in the shape of the character's: locomotion on layer 0, a hit
// reaction on layer 1, jumps on layer 2.
std::shared_ptr<AnimatorController> FigureController() {
    // The order of the Add calls matters: layers are numbered as they are added, and the first
    // state of each layer is the one it starts in. Tests refer to layers 0, 1 and 2 directly, so
    // inserting a layer or a new first state would break them.
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Speed_f");
    c->AddFloat("RunSpeed", 1);
    c->AddBool("Jump_b");
    c->AddTrigger("Die");
    // A default other than zero lets tests tell a restored default from a cleared value.
    c->AddInteger("WeaponType_int", 2);

    int base = c->AddLayer("Base Layer");
    int idle = c->AddState(base, {.name = "Idle", .length = 1, .loop = true});
    // The playback rate is read from RunSpeed, so a cycle takes 0.5 s while that parameter keeps
    // its default of 1.
    int run = c->AddState(base, {.name = "Run_Static", .length = 0.5f, .loop = true,
                                 .speedParameter = "RunSpeed"});
    int death = c->AddState(base, {.name = "Death", .length = 1});
    c->AddTransition(base, idle, run, {.conditions = {{"Speed_f", Mode::Greater, 0.5f}}, .duration = 0.1f});
    c->AddTransition(base, run, idle, {.conditions = {{"Speed_f", Mode::Less, 0.5f}}, .duration = 0.1f});
    // With no duration given this is a cut, not a fade, and a trigger drives it, so one SetTrigger
    // causes one entry into Death.
    c->AddAnyStateTransition(base, death, {.conditions = {{"Die", Mode::If}}});

    int hitLayer = c->AddLayer("Hit Layer");
    int empty = c->AddState(hitLayer, {.name = "Empty", .length = 1, .loop = true});
    int hit = c->AddState(hitLayer, {.name = "Hit", .length = 0.5f});
    // There is no condition here: the hit returns to Empty by itself once its normalised time
    // reaches 1, which is 0.5 s after a start from zero.
    c->AddTransition(hitLayer, hit, empty, {.hasExitTime = true, .exitTime = 1});

    // The weight of 0.5 differs from the base layer's 1, so a test can see that the given value is
    // the one reported.
    int jumpLayer = c->AddLayer("Jump Layer", 0.5f);
    int grounded = c->AddState(jumpLayer, {.name = "Grounded", .length = 1, .loop = true});
    int jump = c->AddState(jumpLayer, {.name = "Standing_Jump", .length = 0.6f});
    c->AddTransition(jumpLayer, grounded, jump, {.conditions = {{"Jump_b", Mode::If}}});
    c->AddTransition(jumpLayer, jump, grounded, {.hasExitTime = true, .exitTime = 1, .duration = 0.05f});
    return c;
}

// A headless engine that animates, and a figure to animate.
class AnimationTest : public ::testing::Test {
protected:
    // Without this subsystem animators stay at time 0 however many frames are stepped, as the last
    // test shows.
    AnimationTest() { engine.AddSubsystem<AnimationSystem>(engine); }

    // Tests that build their own controller add all parameters, states and transitions first and
    // call this last.
    Animator* Figure(std::shared_ptr<const AnimatorController> controller) {
        auto* animator = engine.CreateGameObject("Figure")->AddComponent<Animator>();
        animator->SetController(std::move(controller));
        return animator;
    }

    Engine engine;
};

// A controller of one layer starting in a looping "Idle", for each test to add to.
class OneLayerTest : public AnimationTest {
protected:
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();
    // Members are initialised in the order they are declared, so the controller must stay above
    // the layer, and the layer above the state that is added to it.
    int layer = controller->AddLayer("Base Layer");
    int idle = controller->AddState(layer, {.name = "Idle", .length = 1, .loop = true});
};

// Gives each test a fresh figure with the three-layer controller, plus short ways to read a
// layer's current state and time.
class AnimatorFixture : public AnimationTest {
protected:
    // During a fade the current state is still the source, so this turns true for the target only
    // when the fade has finished.
    bool InState(int layer, const char* name) const {
        return animator->GetCurrentAnimatorStateInfo(layer).IsName(name);
    }
    // Measured in lengths of the state, not seconds, and not wrapped: a 1 s loop reads 1.25 after
    // 1.25 s.
    float TimeOf(int layer) const { return animator->GetCurrentAnimatorStateInfo(layer).normalizedTime; }

    // The initialiser needs the engine with its AnimationSystem already added; both come from the
    // base class, which is constructed first.
    Animator* animator = Figure(FigureController());
};

} // namespace

TEST_F(AnimatorFixture, StartsInDefaultStatesWithDefaultParameters) {
    EXPECT_TRUE(InState(0, "Idle"));
    EXPECT_TRUE(InState(1, "Empty"));
    EXPECT_EQ(animator->GetInteger("WeaponType_int"), 2);
    EXPECT_FLOAT_EQ(animator->GetFloat("RunSpeed"), 1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(2), 0.5f);
    EXPECT_EQ(animator->GetLayerIndex("Jump Layer"), 2);
}

TEST_F(AnimatorFixture, ParameterCrossFadesIntoStateAndBack) {
    animator->SetFloat("Speed_f", 1);
    engine.StepFrames(1);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(InState(0, "Idle")) << "the source stays current during the fade";
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Run_Static"));

    // Just over the 0.1 s fade, so the run has become the current state.
    engine.StepSeconds(0.11f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(InState(0, "Run_Static"));

    animator->SetFloat("Speed_f", 0.2f);
    engine.StepSeconds(0.15f);
    EXPECT_TRUE(InState(0, "Idle"));
}

// The jump transition has no duration, so one frame both starts and completes it and no transition
// is left to observe.
TEST_F(AnimatorFixture, BoolTransitionWithoutFadeSwitchesInTheSameFrame) {
    animator->SetBool("Jump_b", true);
    engine.StepFrames(1);
    EXPECT_TRUE(InState(2, "Standing_Jump"));
    EXPECT_FALSE(animator->IsInTransition(2));
}

TEST_F(AnimatorFixture, ExitTimeLeavesAOneShotWhenItEnds) {
    animator->Play("Hit", 1, 0.4f); // 0.3 s of its 0.5 s remain
    // Starting at 0.4 of 0.5 s is 0.2 s in; 0.25 s more makes 0.45 s, or 0.9. The next 0.06 s
    // passes the end and the exit time fires.
    engine.StepSeconds(0.25f);
    EXPECT_TRUE(InState(1, "Hit"));
    EXPECT_NEAR(TimeOf(1), 0.9f, 1e-3f);
    engine.StepSeconds(0.06f);
    EXPECT_TRUE(InState(1, "Empty"));
}

TEST_F(AnimatorFixture, ExitTimeTransitionFadesBackOutOfTheJump) {
    animator->SetBool("Jump_b", true);
    engine.StepFrames(1);
    // Cleared while the jump plays, or the figure would jump again as soon as it was back in
    // Grounded.
    animator->SetBool("Jump_b", false);
    // The jump lasts 0.6 s, so 0.61 s is just past its exit time and inside the 0.05 s fade that
    // follows.
    engine.StepSeconds(0.61f);
    EXPECT_TRUE(animator->IsInTransition(2));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(2).IsName("Grounded"));
    engine.StepSeconds(0.05f);
    EXPECT_TRUE(InState(2, "Grounded"));
}

// The exit point of 0.5 recurs each cycle, at 0.5, 1.5 and so on. Bored is set at 0.6, so the
// state must hold at 1.4 and leave by 1.55; a plain "time is past 0.5" check would leave at once.
TEST_F(OneLayerTest, LoopingStateLeavesOnlyAsItsTimeCrossesTheExitPoint) {
    controller->AddBool("Bored");
    int fidget = controller->AddState(layer, {.name = "Fidget", .length = 1});
    controller->AddTransition(layer, idle, fidget,
                              {.conditions = {{"Bored", Mode::If}}, .hasExitTime = true, .exitTime = 0.5f});
    Animator* animator = Figure(controller);

    engine.StepSeconds(0.6f); // past this cycle's exit point while not bored
    animator->SetBool("Bored", true);
    engine.StepSeconds(0.8f); // 1.4: still waiting for the next cycle's 0.5
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    engine.StepSeconds(0.15f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Fidget"));
}

TEST_F(AnimatorFixture, AnyStateTriggerFiresOnceAndIsSpent) {
    animator->SetTrigger("Die");
    // A pending trigger reads as true through GetBool, which makes it possible to see when a
    // transition has used it up.
    EXPECT_TRUE(animator->GetBool("Die"));
    engine.StepFrames(1);
    EXPECT_TRUE(InState(0, "Death"));
    EXPECT_FALSE(animator->GetBool("Die"));

    engine.StepSeconds(0.5f);
    EXPECT_TRUE(InState(0, "Death"));
    EXPECT_NEAR(TimeOf(0), 0.5f, 0.01f) << "a spent trigger does not restart the state";

    animator->SetTrigger("Die"); // may restart itself: canTransitionToSelf is on
    engine.StepFrames(1);
    EXPECT_LT(TimeOf(0), 0.01f);
}

TEST_F(AnimatorFixture, ResetTriggerWithdrawsIt) {
    animator->SetTrigger("Die");
    animator->ResetTrigger("Die");
    engine.StepFrames(2);
    EXPECT_TRUE(InState(0, "Idle"));
}

// The bool stays true, so the any-state condition holds on every frame. Were Die allowed to enter
// itself, it would keep restarting; instead its time reaches 0.6 after 0.6 s, counted from the
// start of the fade.
TEST_F(OneLayerTest, AnyStateThatCannotTransitionToSelfHoldsTheStateWhileTheBoolStaysTrue) {
    controller->AddBool("Death_b");
    int die = controller->AddState(layer, {.name = "Die", .length = 1});
    controller->AddAnyStateTransition(layer, die, {.conditions = {{"Death_b", Mode::If}}, .duration = 0.1f,
                                                   .canTransitionToSelf = false});
    Animator* animator = Figure(controller);

    animator->SetBool("Death_b", true);
    engine.StepSeconds(0.6f);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Die"));
    EXPECT_NEAR(info.normalizedTime, 0.6f, 0.02f);
    EXPECT_FALSE(animator->IsInTransition(0));
}

TEST_F(AnimatorFixture, PlayFromNormalisedTimeReportsTheStateByName) {
    animator->Play("Hit", 1, 0.3f);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(1);
    EXPECT_TRUE(info.IsName("Hit"));
    EXPECT_FALSE(info.IsName("Empty"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.3f);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_FALSE(info.loop);

    // 0.1 s of a 0.5 s state adds 0.2 to the starting 0.3, giving the 0.5 expected below.
    engine.StepSeconds(0.1f);
    animator->Play("Hit", 1, -1); // already playing: keeps its time
    EXPECT_NEAR(TimeOf(1), 0.5f, 1e-3f);
    // The hash selects the same state as the name, and an explicit time of 0 does restart it,
    // unlike the -1 above.
    animator->Play(AnimatorController::StringToHash("Hit"), 1, 0.0f);
    EXPECT_FLOAT_EQ(TimeOf(1), 0.0f);
}

TEST_F(AnimatorFixture, PlayOnAnyLayerFindsTheLayerAndCancelsAFade) {
    animator->SetFloat("Speed_f", 1);
    engine.StepFrames(1);
    ASSERT_TRUE(animator->IsInTransition(0));
    animator->SetFloat("Speed_f", 0);
    // Layer -1 means search the layers for the state. Play takes effect without a step, so the
    // fade is gone straight away.
    animator->Play("Idle", -1, 0.25f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(InState(0, "Idle"));
    EXPECT_FLOAT_EQ(TimeOf(0), 0.25f);
    animator->Play("Standing_Jump");
    EXPECT_TRUE(InState(2, "Standing_Jump"));
}

TEST_F(AnimatorFixture, CrossFadeBlendsTowardTheNewState) {
    animator->CrossFade("Run_Static", 0.2f, 0);
    animator->SetFloat("Speed_f", 1); // keeps Run from fading straight back to Idle
    engine.StepSeconds(0.1f);
    AnimatorLayerPose pose = animator->GetLayerPose(0);
    EXPECT_EQ(pose.state, "Idle");
    EXPECT_EQ(pose.nextState, "Run_Static");
    // 0.1 s into a fade of 0.2 is a blend of 0.5.
    EXPECT_NEAR(pose.blend, 0.5f, 0.01f);
    EXPECT_NEAR(pose.nextPhase, 0.2f, 0.01f); // 0.1 s of a 0.5 s cycle
    EXPECT_FLOAT_EQ(pose.weight, 1);
    engine.StepSeconds(0.11f);
    pose = animator->GetLayerPose(0);
    EXPECT_EQ(pose.state, "Run_Static");
    EXPECT_TRUE(pose.nextState.empty());
    EXPECT_FLOAT_EQ(pose.blend, 0);
}

TEST_F(AnimatorFixture, PoseWrapsLoopsAndHoldsFinishedOneShots) {
    // The raw time keeps growing past 1, while the pose phase keeps only the fraction: 1.25
    // becomes 0.25.
    engine.StepSeconds(1.25f);
    EXPECT_NEAR(TimeOf(0), 1.25f, 0.01f);
    EXPECT_NEAR(animator->GetLayerPose(0).phase, 0.25f, 0.01f);
    animator->SetTrigger("Die");
    engine.StepFrames(1);
    engine.StepSeconds(1.5f);
    EXPECT_GT(TimeOf(0), 1.4f) << "a one-shot that stays keeps counting";
    // Death does not loop and has no way out, so its phase is held at 1, the last pose, although
    // its time runs on.
    EXPECT_FLOAT_EQ(animator->GetLayerPose(0).phase, 1);
}

// Parameters set while time stands still are kept, not lost. On the first running frame both the
// run condition and the trigger hold, and the any-state transition to Death wins.
TEST_F(AnimatorFixture, TimeScaleZeroFreezesTimeAndTransitions) {
    engine.StepSeconds(0.2f);
    float before = TimeOf(0);
    Time::SetTimeScale(0);
    animator->SetFloat("Speed_f", 1);
    animator->SetTrigger("Die");
    engine.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(TimeOf(0), before);
    EXPECT_TRUE(InState(0, "Idle"));
    EXPECT_FALSE(animator->IsInTransition(0));

    Time::SetTimeScale(1);
    engine.StepFrames(1);
    EXPECT_TRUE(InState(0, "Death"));
}

TEST_F(AnimatorFixture, SpeedsMultiply) {
    animator->speed = 2;
    animator->SetFloat("RunSpeed", 1.5f);
    animator->Play("Run_Static", 0, 0);
    // Holds the run in place; with Speed_f at 0 it would start fading back to Idle.
    animator->SetFloat("Speed_f", 1);
    engine.StepSeconds(0.1f);
    // 0.1 s x animator 2 x parameter 1.5 over a 0.5 s cycle.
    EXPECT_NEAR(TimeOf(0), 0.6f, 0.01f);
    // The reported speed includes the parameter but not the animator's own factor of 2.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).speed, 1.5f);

    animator->speed = 0;
    engine.StepSeconds(0.1f);
    EXPECT_NEAR(TimeOf(0), 0.6f, 0.01f);
}

TEST_F(AnimatorFixture, LayersRunIndependently) {
    animator->SetFloat("Speed_f", 1);
    engine.StepSeconds(0.2f);
    ASSERT_TRUE(InState(0, "Run_Static"));
    float runTime = TimeOf(0);

    animator->Play("Hit", 1, 0);
    animator->SetLayerWeight(1, 0.7f);
    EXPECT_TRUE(InState(0, "Run_Static"));
    EXPECT_FLOAT_EQ(TimeOf(0), runTime);

    engine.StepSeconds(0.1f);
    EXPECT_NEAR(TimeOf(0), runTime + 0.2f, 0.01f); // 0.1 s of a 0.5 s cycle
    // The hit also has a length of 0.5 s, so 0.1 s moves it from 0 to 0.2.
    EXPECT_NEAR(TimeOf(1), 0.2f, 0.01f);
    EXPECT_TRUE(InState(2, "Grounded"));
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.7f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1);
}

// Each mistake must be logged once and leave parameters and states untouched. "Sped_f" is set
// twice on purpose, to prove that the repeat stays silent.
TEST_F(AnimatorFixture, UnknownNamesWarnOnceAndChangeNothing) {
    test::LogCapture log;
    animator->SetFloat("Sped_f", 1);
    animator->SetFloat("Sped_f", 2);
    animator->SetBool("Speed_f", true); // a float, not a bool
    animator->Play("Hitt", 1, 0.5f);
    animator->Play("Hit", 7, 0.5f);
    // A layer that does not exist still yields an info object, one that matches no such state
    // name, so callers need no null check.
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(9).IsName("Hit"));

    std::string text = log.Text();
    auto count = [&](const std::string& needle) {
        size_t n = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("\"Sped_f\""), 1u) << text;
    EXPECT_EQ(count("that parameter is a float"), 1u) << text;
    EXPECT_EQ(count("\"Hitt\""), 1u) << text;
    EXPECT_EQ(count("no layer 7"), 1u) << text;
    EXPECT_EQ(count("no layer 9"), 1u) << text;
    EXPECT_NE(text.find("'Figure'"), std::string::npos) << "the warning names the object";

    EXPECT_FLOAT_EQ(animator->GetFloat("Speed_f"), 0);
    EXPECT_TRUE(InState(1, "Empty"));
    EXPECT_FLOAT_EQ(TimeOf(1), 0);
}

// By default, disabling drops both parameters and states: 5 returns to the default 2 and Hit to
// Empty, visible on enabling without a step. With keepAnimatorStateOnDisable set, the state and
// its time survive, here across deactivating the whole object.
TEST_F(AnimatorFixture, DisablingResetsUnlessAskedToKeepState) {
    animator->SetInteger("WeaponType_int", 5);
    animator->Play("Hit", 1, 0.5f);
    animator->SetEnabled(false);
    engine.StepFrames(5);
    animator->SetEnabled(true);
    EXPECT_EQ(animator->GetInteger("WeaponType_int"), 2);
    EXPECT_TRUE(InState(1, "Empty"));

    animator->keepAnimatorStateOnDisable = true;
    animator->Play("Hit", 1, 0.5f);
    animator->gameObject().SetActive(false);
    engine.StepFrames(5);
    EXPECT_FLOAT_EQ(TimeOf(1), 0.5f) << "an inactive animator does not advance";
    animator->gameObject().SetActive(true);
    EXPECT_TRUE(InState(1, "Hit"));
}

// A refused Add call returns -1 or false and stores nothing, so one mistake does not spoil the
// rest of the controller.
TEST(AnimatorController, RejectsMistakesAndKeepsTheRest) {
    test::LogCapture log;
    AnimatorController c;
    c.AddFloat("Speed_f");
    c.AddBool("Walk");
    c.AddTrigger("Attack");
    c.AddInteger("Animation_int");
    EXPECT_EQ(c.AddBool("Walk"), -1);
    int layer = c.AddLayer("Base Layer");
    int a = c.AddState(layer, {.name = "IdleNormal", .loop = true});
    int b = c.AddState(layer, {.name = "WalkFWD", .loop = true});
    EXPECT_EQ(c.AddState(layer, {.name = "WalkFWD"}), -1);
    EXPECT_EQ(c.AddState(layer, {.name = "Bad", .length = 0}), -1);
    // A speed parameter has to be a float, and Walk is a bool.
    EXPECT_EQ(c.AddState(layer, {.name = "Fast", .speedParameter = "Walk"}), -1);
    EXPECT_EQ(c.AddState(3, {.name = "Elsewhere"}), -1);

    struct Case {
        const char* what;
        AnimatorTransition transition;
        bool accepted;
    };
    // The mode must suit the parameter's type, and a transition needs a condition or an exit time,
    // as it would otherwise fire on every frame.
    const Case cases[] = {
        {"bool If", {.conditions = {{"Walk", Mode::If}}}, true},
        {"integer Equals", {.conditions = {{"Animation_int", Mode::Equals, 4}}}, true},
        {"float Greater", {.conditions = {{"Speed_f", Mode::Greater, 0.1f}}}, true},
        {"exit time only", {.hasExitTime = true}, true},
        {"unknown parameter", {.conditions = {{"Run", Mode::If}}}, false},
        {"float Equals", {.conditions = {{"Speed_f", Mode::Equals, 1}}}, false},
        {"bool Greater", {.conditions = {{"Walk", Mode::Greater, 0}}}, false},
        {"trigger IfNot", {.conditions = {{"Attack", Mode::IfNot}}}, false},
        {"fires every frame", {}, false},
        {"negative duration", {.hasExitTime = true, .duration = -1}, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.AddTransition(layer, a, b, k.transition), k.accepted) << k.what;
    // Both ends must be existing states of the layer; 9 is past its two states and -1 is what a
    // failed AddState returns.
    EXPECT_FALSE(c.AddTransition(layer, a, 9, {.hasExitTime = true}));
    EXPECT_FALSE(c.AddAnyStateTransition(layer, -1, {.hasExitTime = true}));
    // Only the four accepted cases were stored; the refused ones left no trace.
    EXPECT_EQ(c.layers()[0].states[a].transitions.size(), 4u);
    EXPECT_NE(log.Text().find("'Run', which is not a parameter"), std::string::npos) << log.Text();
}

TEST(AnimationSystemSetup, AnimatorWithoutSystemSaysHowToAddOne) {
    test::LogCapture log;
    Engine engine;
    Animator* animator = engine.CreateGameObject("Figure")->AddComponent<Animator>();
    // A second animator on the same engine shows that the warning is given per engine, not per
    // animator.
    engine.CreateGameObject("Other")->AddComponent<Animator>();
    animator->SetController(FigureController());
    engine.StepFrames(10);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    std::string text = log.Text();
    EXPECT_NE(text.find("AddSubsystem<AnimationSystem>"), std::string::npos) << text;
    // The first and last match being at the same position means the text occurs exactly once.
    EXPECT_EQ(text.find("AddSubsystem<AnimationSystem>"), text.rfind("AddSubsystem<AnimationSystem>"))
        << "warned once per engine";
}
