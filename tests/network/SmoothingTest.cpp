// NetworkSmoothing between two engines on a real server: the owner moves a plain object,
// the other peer's copy follows at the rates the measured arrival interval gives, and
// snaps when a new world position lands more than 2 units away.
#include <cmath>

#include "network/NetworkSmoothing.h"
#include "server/RoomFixture.h"

namespace bf::test {
namespace {

// After each physics step of the copy: the rate used and the fraction of the gap it
// closed (runs after the smoothing, which was added first).
class StepLog : public Component {
public:
    struct Entry {
        float rate;
        float closed; // fraction of the distance to realPos covered this step
    };
    std::vector<Entry> steps;
    void FixedUpdate() override {
        auto* s = GetComponent<NetworkSmoothing>();
        if (s->GetComponent<NetworkView>()->isMine())
            return;
        const float before = Vec3::Distance(last_, s->realPos);
        const float after = Vec3::Distance(transform().position(), s->realPos);
        steps.push_back({s->speedLerpPosition, before > 0 ? 1 - after / before : 1});
        last_ = transform().position();
    }
    void Start() override { last_ = transform().position(); }

private:
    Vector3 last_;
};

constexpr float kStep = 0.02f; // the physics step: one per tick

class Smoothing : public RoomFixture {
protected:
    int viewId = 0;
    Peer* owner = nullptr;
    Peer* other = nullptr;

    void SetUp() override {
        RoomFixture::SetUp();
        MatchInOrder({"A", "B"});
        owner = peers[0].get();
        other = peers[1].get();
        for (auto& p : peers)
            p->engine->RegisterTemplate("Smoothed", [](GameObject& root) {
                auto* view = root.AddComponent<NetworkView>();
                view->AddObserved(root.AddComponent<NetworkSmoothing>());
                root.AddComponent<StepLog>();
            });
        GameObject* go = owner->client->Instantiate("Smoothed", {0, 0, 0}, Quat::identity);
        ASSERT_TRUE(go);
        viewId = go->GetComponent<NetworkView>()->viewID();
        ASSERT_TRUE(StepUntil([&] { return Copy() != nullptr; }));
        // A round trip well above the interval, so the interval is what was measured.
        Copy()->pingSource = [] { return 1000; };
    }
    NetworkSmoothing* Own() const { return owner->client->GetView(viewId)->GetComponent<NetworkSmoothing>(); }
    NetworkSmoothing* Copy() const {
        NetworkView* v = other->client->GetView(viewId);
        return v ? v->GetComponent<NetworkSmoothing>() : nullptr;
    }
    StepLog& Log() const { return *Copy()->GetComponent<StepLog>(); }
    // One lockstep tick of one physics step on each engine.
    void Tick() {
        server->Poll(0);
        for (auto& p : peers)
            p->engine->Frame(kStep);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    bool TickUntil(const std::function<bool()>& done, int maxTicks) {
        for (int i = 0; i < maxTicks; ++i) {
            Tick();
            if (done())
                return true;
        }
        return false;
    }
    // The owner moves by `step` every 4 ticks, `moves` times.
    void MoveEvery4(Vector3 step, int moves) {
        for (int i = 0; i < moves; ++i) {
            Own()->transform().SetPosition(Own()->transform().position() + step);
            for (int k = 0; k < 4; ++k)
                Tick();
        }
    }
};

TEST_F(Smoothing, ArrivalsEvery4StepsFollowAtOneNinthAndOneSixthAfterAnArrival) {
    MoveEvery4({0.5f, 0, 0}, 6);
    Log().steps.clear();
    MoveEvery4({0.5f, 0, 0}, 4);
    // Per cycle of four steps: 1/9 in the step the arrival is read, 1/6 right after it,
    // 1/9 twice more; the Lerp closes that fraction of the gap.
    const auto& s = Log().steps;
    ASSERT_GE(s.size(), 12u);
    int sixths = 0, ninths = 0;
    for (size_t i = 4; i < s.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(s[i].rate, s[i].closed, 1e-3f);
        if (std::abs(s[i].rate - 1.0f / 6) < 1e-4f) {
            ++sixths;
            EXPECT_NEAR(s[i - 1].rate, 1.0f / 9, 1e-4f) << "a sixth follows the arrival step";
        } else {
            EXPECT_NEAR(s[i].rate, 1.0f / 9, 1e-4f);
            ++ninths;
        }
    }
    EXPECT_GE(sixths, 2);
    EXPECT_GE(ninths, 3 * sixths - 1);
}

TEST_F(Smoothing, ThePingCapsTheMeasuredInterval) {
    Copy()->pingSource = [] { return 20; }; // one physics step
    MoveEvery4({0.5f, 0, 0}, 6);
    EXPECT_NEAR(Copy()->timeLerpPos2, kStep, 1e-6f);
    Log().steps.clear();
    MoveEvery4({0.5f, 0, 0}, 2);
    for (const auto& e : Log().steps)
        EXPECT_TRUE(std::abs(e.rate - 1.0f / 3) < 1e-4f || e.rate == 1.0f) << e.rate;
}

TEST_F(Smoothing, ThreeUnitsSnapsAndOneAndAHalfGlides) {
    MoveEvery4({0.5f, 0, 0}, 6);
    for (int k = 0; k < 40; ++k)
        Tick(); // settled on the owner's position
    struct Case {
        float jump;
        bool snaps;
    };
    for (Case c : {Case{3.0f, true}, Case{1.5f, false}}) {
        SCOPED_TRACE(c.jump);
        const Vector3 target = Own()->transform().position() + Vector3{0, 0, c.jump};
        Own()->transform().SetPosition(target);
        ASSERT_TRUE(TickUntil([&] { return Vec3::Distance(Copy()->realPos, target) < 1e-4f; }, 50));
        Tick(); // the step after the arrival
        const float left = Vec3::Distance(Copy()->transform().position(), target);
        if (c.snaps)
            EXPECT_LT(left, 1e-4f);
        else
            EXPECT_GT(left, 0.5f);
        for (int k = 0; k < 200; ++k)
            Tick();
    }
}

} // namespace
} // namespace bf::test
