// Math helpers against values worked out by hand, with the engine conventions: y up,
// z forward, x right; yaw positive from +z toward +x; pitch positive looks down; Euler
// angles applied z, then x, then y.
#include <cmath>

#include <gtest/gtest.h>

#include "NearlyEqual.h"

namespace bf::test {
namespace {

// One row of a table: a call written out, what it returned, and the value worked out
// by hand.
template <class T>
struct Case {
    // Streamed after a failed check, since the loops would otherwise print two values without
    // saying which row they came from.
    const char* expression;
    // Filled while the table is being built, so every call in a table has run before its first
    // check.
    T actual;
    T expected;
};

TEST(Math, ScalarHelpers) {
    // The angle rows pin DeltaAngle to the range above -180 and up to 180: -180 and 540 both read
    // 180. LerpAngle leaves its result unwrapped, 350 + 0.5 * 20 = 360. MoveTowardsAngle(350, 10,
    // 30) has just 20 degrees to go, so it returns the target as given, 10 and not 370.
    // PingPong(5, 2) repeats over 4 and lands on 1.
    const Case<float> cases[] = {
        {"Lerp(0, 10, 0.25)", Mathf::Lerp(0, 10, 0.25f), 2.5f},
        {"Lerp(0, 10, 2) clamps t", Mathf::Lerp(0, 10, 2), 10},
        {"Lerp(0, 10, -1) clamps t", Mathf::Lerp(0, 10, -1), 0},
        {"LerpUnclamped(0, 10, 2)", Mathf::LerpUnclamped(0, 10, 2), 20},
        {"Clamp01(-1)", Mathf::Clamp01(-1), 0},
        {"Clamp01(0.3)", Mathf::Clamp01(0.3f), 0.3f},
        {"Clamp01(2)", Mathf::Clamp01(2), 1},
        {"Clamp(5, 1, 3)", Mathf::Clamp(5.0f, 1.0f, 3.0f), 3},
        {"InverseLerp(10, 20, 15)", Mathf::InverseLerp(10, 20, 15), 0.5f},
        {"InverseLerp(10, 20, 30)", Mathf::InverseLerp(10, 20, 30), 1},
        {"InverseLerp(5, 5, 5)", Mathf::InverseLerp(5, 5, 5), 0},
        {"Repeat(370, 360)", Mathf::Repeat(370, 360), 10},
        {"Repeat(-10, 360)", Mathf::Repeat(-10, 360), 350},
        {"PingPong(3, 2)", Mathf::PingPong(3, 2), 1},
        {"PingPong(5, 2)", Mathf::PingPong(5, 2), 1},
        {"DeltaAngle(10, 350)", Mathf::DeltaAngle(10, 350), -20},
        {"DeltaAngle(350, 10)", Mathf::DeltaAngle(350, 10), 20},
        {"DeltaAngle(0, 180)", Mathf::DeltaAngle(0, 180), 180},
        {"DeltaAngle(0, -180)", Mathf::DeltaAngle(0, -180), 180},
        {"DeltaAngle(0, 540)", Mathf::DeltaAngle(0, 540), 180},
        {"LerpAngle(350, 10, 0.5)", Mathf::LerpAngle(350, 10, 0.5f), 360},
        {"MoveTowards(0, 10, 3)", Mathf::MoveTowards(0, 10, 3), 3},
        {"MoveTowards(10, 0, 3)", Mathf::MoveTowards(10, 0, 3), 7},
        {"MoveTowards(0, 10, 30)", Mathf::MoveTowards(0, 10, 30), 10},
        {"MoveTowardsAngle(350, 10, 5)", Mathf::MoveTowardsAngle(350, 10, 5), 355},
        {"MoveTowardsAngle(350, 10, 30)", Mathf::MoveTowardsAngle(350, 10, 30), 10},
        {"Sign(0)", Mathf::Sign(0), 1},
        {"Sign(-2)", Mathf::Sign(-2), -1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.actual, c.expected, 1e-5f) << c.expression;

    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    // The sum rounds to the next float above 1, so the two sides differ by a single step.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // A tolerance that merely scaled with the operands would shrink to nothing beside zero, so
    // this pair needs an absolute floor.
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-40f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-3f));
}

// One step from 0 toward 10 with smoothTime 1 and dt 0.1: omega 2, x 0.2,
// e = 1 / (1 + x + 0.48 x² + 0.235 x³) = 0.8189472. Unlimited: temp = -2, velocity = 4e,
// output = 10 - 12e. With maxSpeed 1 the change is clamped to 1: temp = -0.2,
// velocity = 0.4e, output = 1 - 1.2e.
TEST(Math, SmoothDampFollowsTheCriticallyDampedSpring) {
    const float e = 1.0f / (1.0f + 0.2f + 0.48f * 0.04f + 0.235f * 0.008f);
    float v = 0;
    // The change is 0 - 10 = -10, so temp = (0 + 2 * -10) * 0.1 = -2 and the output is 10 + (-10 -
    // 2) * e, about 0.1726.
    EXPECT_NEAR(Mathf::SmoothDamp(0, 10, v, 1, 0.1f), 10 - 12 * e, 1e-4f);
    EXPECT_NEAR(v, 4 * e, 1e-4f);
    // SmoothDamp writes the velocity back through its argument, so the next case has to start
    // again from rest.
    v = 0;
    // The clamped change also pulls the point aimed at from 10 to 0 + 1 = 1, which is the leading
    // 1 here; the result is about 0.0173.
    EXPECT_NEAR(Mathf::SmoothDamp(0, 10, v, 1, 0.1f, 1), 1 - 1.2f * e, 1e-5f);
    EXPECT_NEAR(v, 0.4f * e, 1e-5f);

    Vector3 vv{};
    // Motion along one axis has to match the scalar version, so the same e gives the expected
    // values.
    Vector3 out = Vec3::SmoothDamp(Vec3::zero, {10, 0, 0}, vv, 1, 0.1f);
    EXPECT_TRUE(Near(out, Vector3(10 - 12 * e, 0, 0)));
    EXPECT_TRUE(Near(vv, Vector3(4 * e, 0, 0)));

    // It converges without ever passing the target.
    float x = 0;
    v = 0;
    Vector3 p{}, pv{};
    // 200 steps of 0.05 make 10 seconds, over 33 smoothing times, which is ample to settle within
    // 1e-3.
    for (int i = 0; i < 200; ++i) {
        x = Mathf::SmoothDamp(x, 10, v, 0.3f, 0.05f);
        p = Vec3::SmoothDamp(p, {0, 0, 10}, pv, 0.3f, 0.05f);
        // Landing on the target is allowed, passing it is not. ASSERT ends the test at the first
        // overshoot instead of reporting one per step.
        ASSERT_LE(x, 10.0f);
        ASSERT_LE(p.z, 10.0f);
    }
    EXPECT_NEAR(x, 10, 1e-3f);
    EXPECT_NEAR(p.z, 10, 1e-3f);

    // A paused frame (dt 0) changes nothing and never produces NaN, even at the target.
    for (float start : {10.0f, 3.0f}) {
        // At rest on the target, moving when short of it. In the first state a velocity worked out
        // as distance over dt would be 0 / 0.
        float vel = start == 10.0f ? 0.0f : 2.0f;
        float r = Mathf::SmoothDamp(start, 10, vel, 0.3f, 0.0f);
        // Compared exactly, because even a tiny drift would add up over a long pause.
        EXPECT_EQ(r, start);
        EXPECT_FALSE(std::isnan(vel));
        Vector3 vvel{vel, 0, 0};
        Vector3 rv = Vec3::SmoothDamp({start, 0, 0}, {10, 0, 0}, vvel, 0.3f, 0.0f);
        EXPECT_EQ(rv.x, start);
        EXPECT_FALSE(std::isnan(vvel.x));
    }
    float angVel = 0;
    // The target is unwrapped to 350 + 20 = 370, so the change is -20, temp is -4 and the output
    // is 370 - 24e, about 350.345.
    EXPECT_NEAR(Mathf::SmoothDampAngle(350, 10, angVel, 1, 0.1f), 350 + 20 - 24 * e, 1e-3f)
        << "the short way round, through 360";
}

TEST(Math, VectorHelpers) {
    const float s = std::sqrt(0.5f);
    // RotateTowards limits angle and length separately: toward 3 right with pi and 1, the
    // direction arrives but the length grows just from 1 to 2. Slerp blends length as well, so
    // halfway between lengths 1 and 3 gives 2 along the diagonal. The tiny vector must normalise
    // to zero, not to a unit vector.
    const Case<Vector3> cases[] = {
        {"MoveTowards(0, (3,4,0), 1)", Vec3::MoveTowards(Vec3::zero, {3, 4, 0}, 1), {0.6f, 0.8f, 0}},
        {"MoveTowards(0, (3,4,0), 10)", Vec3::MoveTowards(Vec3::zero, {3, 4, 0}, 10), {3, 4, 0}},
        {"RotateTowards(forward, right, pi/4, 0)",
         Vec3::RotateTowards(Vec3::forward, Vec3::right, Mathf::PI / 4, 0), {s, 0, s}},
        {"RotateTowards(forward, 3 right, pi, 1)",
         Vec3::RotateTowards(Vec3::forward, {3, 0, 0}, Mathf::PI, 1), {2, 0, 0}},
        {"Slerp(forward, right, 0.5)", Vec3::Slerp(Vec3::forward, Vec3::right, 0.5f), {s, 0, s}},
        {"Slerp(forward, 3 right, 0.5)", Vec3::Slerp(Vec3::forward, {3, 0, 0}, 0.5f), {2 * s, 0, 2 * s}},
        {"Slerp(forward, right, 2) clamps t", Vec3::Slerp(Vec3::forward, Vec3::right, 2), Vec3::right},
        {"Lerp((0,0,0), (2,4,6), 0.5)", Vec3::Lerp(Vec3::zero, {2, 4, 6}, 0.5f), {1, 2, 3}},
        {"Lerp clamps t", Vec3::Lerp(Vec3::zero, {2, 4, 6}, 3), {2, 4, 6}},
        {"ClampMagnitude((3,4,0), 1)", Vec3::ClampMagnitude({3, 4, 0}, 1), {0.6f, 0.8f, 0}},
        {"ClampMagnitude((3,4,0), 10)", Vec3::ClampMagnitude({3, 4, 0}, 10), {3, 4, 0}},
        {"Project((1,1,0), (2,0,0))", Vec3::Project({1, 1, 0}, {2, 0, 0}), {1, 0, 0}},
        {"ProjectOnPlane((1,1,0), up)", Vec3::ProjectOnPlane({1, 1, 0}, Vec3::up), {1, 0, 0}},
        {"Reflect((1,-1,0), up)", Vec3::Reflect({1, -1, 0}, Vec3::up), {1, 1, 0}},
        {"Normalized((0,3,4))", Vec3::Normalized({0, 3, 4}), {0, 0.6f, 0.8f}},
        {"Normalized(tiny)", Vec3::Normalized({1e-6f, 0, 0}), {}},
        {"Cross(right, up)", Vec3::Cross(Vec3::right, Vec3::up), Vec3::forward},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(c.actual, c.expected)) << c.expression;

    // The quarter turn from forward toward back goes through a side, at unit length.
    Vector3 quarter = Vec3::RotateTowards(Vec3::forward, Vec3::back, Mathf::PI / 2, 0);
    // Opposite vectors define no single plane to turn in, so the side taken is left open and just
    // z and the length are checked.
    EXPECT_NEAR(quarter.z, 0, 1e-5f);
    EXPECT_NEAR(Vec3::Magnitude(quarter), 1, 1e-5f);

    // Angle and SignedAngle answer in degrees, while Vec3::RotateTowards above takes radians.
    EXPECT_NEAR(Vec3::Angle(Vec3::forward, Vec3::right), 90, 1e-4f);
    EXPECT_NEAR(Vec3::Angle(Vec3::forward, {0, 1, 1}), 45, 1e-4f);
    // A zero vector has no direction; the result must be exactly 0, not the NaN that dividing by
    // its length would give.
    EXPECT_EQ(Vec3::Angle(Vec3::zero, Vec3::right), 0);
    // The sign comes from the cross product measured against the axis: forward cross right is up,
    // hence positive about up.
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, Vec3::right, Vec3::up), 90, 1e-4f)
        << "yaw toward +x is positive";
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, Vec3::left, Vec3::up), -90, 1e-4f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, Vec3::down, Vec3::right), 90, 1e-4f)
        << "pitch down is positive";
    EXPECT_NEAR(Vec3::Distance({1, 1, 1}, {1, 4, 5}), 5, 1e-6f);

    EXPECT_TRUE(Vec3::Approximately({1, 1, 1}, {1, 1, 1.000001f}));
    EXPECT_FALSE(Vec3::Approximately({1, 1, 1}, {1, 1, 1.0001f}));
}

TEST(Math, EulerAnglesFollowTheAxisConventions) {
    // Some rows fail if the order of the axes changes. With (90, 90, 0), pitch takes forward to
    // down and yaw leaves it there; yaw first would end at right. With (45, 90, 0), pitch splits
    // forward evenly between down and forward, then yaw moves the forward part to right.
    const Case<Vector3> cases[] = {
        {"yaw 90 turns forward to right", Quat::Euler(0, 90, 0) * Vec3::forward, Vec3::right},
        {"pitch 90 looks down", Quat::Euler(90, 0, 0) * Vec3::forward, Vec3::down},
        {"pitch -90 looks up", Quat::Euler(-90, 0, 0) * Vec3::forward, Vec3::up},
        {"roll 90 turns right to up", Quat::Euler(0, 0, 90) * Vec3::right, Vec3::up},
        {"pitch then yaw", Quat::Euler(90, 90, 0) * Vec3::forward, Vec3::down},
        {"yaw 90 pitch 45", Quat::Euler(45, 90, 0) * Vec3::forward, {std::sqrt(0.5f), -std::sqrt(0.5f), 0}},
        // z before y: roll takes up to left, then yaw takes left to forward.
        {"roll then yaw", Quat::Euler(0, 90, 90) * Vec3::up, Vec3::forward},
        // z before x: roll takes up to left, which pitch leaves alone.
        {"roll then pitch", Quat::Euler(90, 0, 90) * Vec3::up, Vec3::left},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(c.actual, c.expected)) << c.expression;

    struct Angles {
        Vector3 in;
        Vector3 out; // as EulerAngles reads them back, each in [0, 360)
    };
    // A pitch past 90 reads back as another triple for the same rotation: 120 becomes 60 with yaw
    // and roll both 180. At pitch 90 just yaw minus roll matters, so 30 and 40 give -10, read as
    // yaw 350 and roll 0. The 89.5 rows show that roll still survives half a degree away.
    const Angles angles[] = {
        {{0, 0, 0}, {0, 0, 0}},         {{10, 20, 30}, {10, 20, 30}},
        {{-30, -60, -90}, {330, 300, 270}}, {{0, 450, 0}, {0, 90, 0}},
        {{120, 0, 0}, {60, 180, 180}},  {{89, 10, 0}, {89, 10, 0}},
        {{90, 90, 0}, {90, 90, 0}},     {{-90, 45, 0}, {270, 45, 0}},
        {{89.5f, 10, 30}, {89.5f, 10, 30}}, {{-89.5f, 200, 15}, {270.5f, 200, 15}},
        {{90, 30, 40}, {90, 350, 0}}, // straight down: the roll folds into the yaw
    };
    for (const Angles& a : angles) {
        Vector3 read = Quat::EulerAngles(Quat::Euler(a.in));
        // Compares the three angles as plain numbers with no wrapping, so it checks which triple
        // is chosen; the next check would accept any triple for the same rotation.
        EXPECT_TRUE(Near(read, a.out, 1e-3f)) << a.in.x << ", " << a.in.y << ", " << a.in.z;
        EXPECT_TRUE(Near(Quat::Euler(read), Quat::Euler(a.in))) << "same rotation";
    }
}

TEST(Math, RotationHelpers) {
    // Looking straight up or down is parallel to the default up vector, so those rows fix the yaw
    // and roll. Halfway to the negated yaw 90 must still be yaw 45; without the sign flip it would
    // be yaw -135. Lerp agrees with Slerp at 0.5 because the normalised midpoint lies halfway
    // along the arc. Quat::RotateTowards takes degrees.
    const Case<Quaternion> cases[] = {
        {"LookRotation(forward)", Quat::LookRotation(Vec3::forward), Quat::identity},
        {"LookRotation(right)", Quat::LookRotation(Vec3::right), Quat::Euler(0, 90, 0)},
        {"LookRotation(45 degrees down)", Quat::LookRotation({0, -1, 1}), Quat::Euler(45, 0, 0)},
        {"LookRotation(down) only pitches", Quat::LookRotation(Vec3::down), Quat::Euler(90, 0, 0)},
        {"LookRotation(up) only pitches", Quat::LookRotation(Vec3::up), Quat::Euler(-90, 0, 0)},
        {"LookRotation(zero)", Quat::LookRotation(Vec3::zero), Quat::identity},
        {"LookRotation(forward, up = right) rolls", Quat::LookRotation(Vec3::forward, Vec3::right),
         Quat::Euler(0, 0, -90)},
        {"AngleAxis(90, up)", Quat::AngleAxis(90, Vec3::up), Quat::Euler(0, 90, 0)},
        {"AngleAxis(90, zero)", Quat::AngleAxis(90, Vec3::zero), Quat::identity},
        {"FromToRotation(up, up)", Quat::FromToRotation(Vec3::up, Vec3::up), Quat::identity},
        {"FromToRotation(forward, right)", Quat::FromToRotation(Vec3::forward, Vec3::right),
         Quat::Euler(0, 90, 0)},
        {"Slerp(identity, yaw 90, 0.5)", Quat::Slerp(Quat::identity, Quat::Euler(0, 90, 0), 0.5f),
         Quat::Euler(0, 45, 0)},
        {"Slerp clamps t", Quat::Slerp(Quat::identity, Quat::Euler(0, 90, 0), 2), Quat::Euler(0, 90, 0)},
        {"Slerp takes the short way", Quat::Slerp(Quat::identity, -Quat::Euler(0, 90, 0), 0.5f),
         Quat::Euler(0, 45, 0)},
        {"Lerp(identity, yaw 90, 0.5)", Quat::Lerp(Quat::identity, Quat::Euler(0, 90, 0), 0.5f),
         Quat::Euler(0, 45, 0)},
        {"RotateTowards(identity, yaw 90, 30)",
         Quat::RotateTowards(Quat::identity, Quat::Euler(0, 90, 0), 30), Quat::Euler(0, 30, 0)},
        {"RotateTowards(identity, yaw 90, 200)",
         Quat::RotateTowards(Quat::identity, Quat::Euler(0, 90, 0), 200), Quat::Euler(0, 90, 0)},
        {"Inverse(yaw 90)", Quat::Inverse(Quat::Euler(0, 90, 0)), Quat::Euler(0, -90, 0)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(c.actual, c.expected)) << c.expression;

    // A half turn between opposite directions has no unique axis, so the check is on where forward
    // ends up, not on the quaternion.
    EXPECT_TRUE(Near(Quat::FromToRotation(Vec3::forward, Vec3::back) * Vec3::forward, Vec3::back));
    EXPECT_NEAR(Quat::Angle(Quat::identity, Quat::Euler(0, 90, 0)), 90, 1e-3f);
    // Must be exactly 0, although the arccosine of a dot product just under 1 would give a small
    // angle.
    EXPECT_EQ(Quat::Angle(Quat::Euler(0, 90, 0), -Quat::Euler(0, 90, 0)), 0);
    // Half of 180 degrees is 90, whose cosine is the w part and the whole dot product with
    // identity.
    EXPECT_NEAR(Quat::Dot(Quat::identity, Quat::Euler(0, 0, 180)), 0, 1e-6f);
    EXPECT_TRUE(Quat::Approximately(Quat::Euler(0, 90, 0), -Quat::Euler(0, 90, 0)))
        << "q and -q are the same rotation";
    EXPECT_FALSE(Quat::Approximately(Quat::identity, Quat::Euler(0, 1, 0)));

    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    // Without clamping, t = 4 would push red and alpha to 4.
    EXPECT_EQ(Color::Lerp(Color::Clear(), Color::Red(), 4), Color::Red());
}

} // namespace
} // namespace bf::test
