// Several engines in one process: each has its own statics, clock and random source,
// and code runs with its own engine current whoever was current before.
#include <set>

#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/core/Random.h"
#include "platform/core/Static.h"

namespace bf::test {
namespace {

// Writes down, from inside its own hooks, which engine was current and what its random source
// gave, so a test can compare two engines after the calls have returned.
class Manager : public Component {
public:
    static inline StaticRef<Manager> Instance;
    static inline StaticValue<int> created;
    Engine* currentAtAwake = nullptr;
    Engine* currentAtUpdate = nullptr;
    float randomAtAwake = 0;
    void Awake() override {
        Instance = this;
        // Reads and writes the copy that belongs to the engine running this Awake. One manager per
        // engine therefore leaves 1 in each, where a plain static would reach 2.
        created = created + 1;
        currentAtAwake = Engine::CurrentOrNull();
        randomAtAwake = Random::value();
    }
    void Update() override { currentAtUpdate = Engine::CurrentOrNull(); }
};

TEST(Engines, EachEngineKeepsItsOwnStatics) {
    Engine a{EngineOptions{.seed = 5}};
    Engine b{EngineOptions{.seed = 5}};
    // b is current (the last one made); a's objects must still see a.
    Manager* ma = a.CreateGameObject("manager")->AddComponent<Manager>();
    Manager* mb = b.CreateGameObject("manager")->AddComponent<Manager>();
    EXPECT_EQ(ma->currentAtAwake, &a);
    EXPECT_EQ(mb->currentAtAwake, &b);
    // Each Awake takes one number from its engine's source. Drawing both from a single source
    // would give the second manager the next number in the sequence instead of the same one.
    EXPECT_EQ(ma->randomAtAwake, mb->randomAtAwake) << "same seed, own sources";

    a.Frame(0.02f);
    EXPECT_EQ(ma->currentAtUpdate, &a);
    EXPECT_EQ(Engine::CurrentOrNull(), &b) << "a frame restores the engine that was current";
    {
        EngineScope scope(a);
        EXPECT_EQ(Manager::Instance.Get(), ma);
        EXPECT_EQ(Manager::created.get(), 1);
    }
    EXPECT_EQ(Manager::Instance.Get(), mb);
    EXPECT_EQ(Manager::created.get(), 1);

    a.Destroy(ma);
    a.Frame(0.02f);
    EngineScope scope(a);
    EXPECT_FALSE(Manager::Instance) << "a destroyed singleton reads as null";
    {
        EngineScope inner(b);
        EXPECT_TRUE(Manager::Instance);
    }
    // Constructing c makes it current even though a scope on a is still open, so the two checks
    // below read c's untouched statics.
    Engine c;
    EXPECT_FALSE(Manager::Instance) << "never set in this engine";
    EXPECT_EQ(Manager::created.get(), 0);
}

TEST(Engines, SequencesWaitOnTheirOwnEnginesClock) {
    CallLog log;
    Engine a;
    Engine b;
    Probe* p = a.CreateGameObject("p")->AddComponent<Probe>("p", log);
    b.StepSeconds(10.0f, 0.1f); // b's clock is far ahead; it is current
    bool done = false;
    struct Sequence {
        // The pointer is copied into the coroutine's frame and stays usable after the suspension;
        // the bool it points to has to live until the sequence writes it.
        static Coroutine For(bool* flag) {
            co_await WaitForSeconds{0.5f};
            *flag = true;
        }
    };
    p->StartCoroutine(Sequence::For(&done));
    // Four steps bring a to 0.4 s, short of the 0.5 s wait, and the fifth completes it. Mixing in
    // b's clock, at about 10 s, would end the wait at the wrong time.
    a.StepFrames(4, 0.1f);
    EXPECT_FALSE(done);
    a.StepFrames(1, 0.1f);
    EXPECT_TRUE(done);
}

TEST(Engines, ScopesNestAndRestoreExactly) {
    {
        Engine a;
        EXPECT_EQ(Engine::CurrentOrNull(), &a) << "a new engine is current";
        Engine b;
        {
            EngineScope sa(a);
            EXPECT_EQ(&Engine::Current(), &a);
            {
                EngineScope sb(b);
                EXPECT_EQ(&Engine::Current(), &b);
            }
            EXPECT_EQ(&Engine::Current(), &a);
        }
        EXPECT_EQ(&Engine::Current(), &b);
        { Engine gone; }
        // The short-lived engine replaced b as current, and its end leaves none rather than going
        // back to b.
        EXPECT_EQ(Engine::CurrentOrNull(), nullptr) << "a destroyed engine is no longer current";
        a.Frame(0.02f);
        EXPECT_EQ(Engine::CurrentOrNull(), nullptr) << "restored to none, as before the frame";
    }
    EXPECT_EQ(Engine::CurrentOrNull(), nullptr);
}

TEST(Random, SeededSourcesRepeatAndStayApart) {
    Engine a{EngineOptions{.seed = 42}};
    std::vector<int> first;
    for (int i = 0; i < 8; ++i)
        first.push_back(Random::Range(0, 1000));
    Random::InitState(42);
    for (int i = 0; i < 8; ++i) {
        {
            Engine noise{EngineOptions{.seed = 1}}; // draws from another engine must not interfere
            Random::Range(0, 1000);
        }
        // The noise engine became current and left none behind, so a has to be made current again
        // before its next draw. The scope ends with each pass.
        EngineScope scope(a);
        EXPECT_EQ(Random::Range(0, 1000), first[i]) << i;
    }
}

TEST(Random, RangesAndShapes) {
    Engine engine{EngineOptions{.seed = 3}};
    std::set<int> ints;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 2) << "the upper bound is excluded";
        ints.insert(v);
    }
    EXPECT_EQ(ints, (std::set<int>{-2, -1, 0, 1}));
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(7, 3), 7) << "an empty range yields its lower bound";

    // Both start on the wrong side of the range, so the first draw replaces them: a value from
    // 0.25 to 0.75 is below 1 and above 0.
    float lo = 1, hi = 0;
    for (int i = 0; i < 2000; ++i) {
        float v = Random::Range(0.25f, 0.75f);
        ASSERT_GE(v, 0.25f);
        // Unlike the integer form, the float form may return its upper bound.
        ASSERT_LE(v, 0.75f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        ASSERT_LE(Vec3::Magnitude(Random::insideUnitSphere()), 1.0f + 1e-6f);
        ASSERT_NEAR(Vec3::Magnitude(Random::onUnitSphere()), 1.0f, 1e-5f);
        ASSERT_LE(glm::length(Random::insideUnitCircle()), 1.0f + 1e-6f);
        float u = Random::value();
        ASSERT_TRUE(u >= 0.0f && u <= 1.0f);
    }
    EXPECT_LT(lo, 0.26f) << "spread over the whole range";
    EXPECT_GT(hi, 0.74f);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

} // namespace
} // namespace bf::test
