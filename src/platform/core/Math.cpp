/*
 * Implements the scalar, vector and rotation helpers as free functions that keep no state: the
 * springs carry their velocity in a variable the caller owns and must pass back on the next call.
 * Angle functions reduce a difference to its shortest form through Repeat and DeltaAngle. Vector
 * and rotation functions that turn about an axis build the turn with Quat::AngleAxis, which takes
 * degrees. Degenerate input such as zero vectors or equal endpoints is mostly caught by small
 * thresholds before a division.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace bf {

Color Color::Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

namespace Mathf {

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero, so they give 0.
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

float Repeat(float t, float length) {
    // floor rather than fmod keeps negative input in range: Repeat(-30, 360) is -30 + 360 = 330.
    // Rounding can make the result equal to length itself, so callers needing a half-open range
    // must handle that.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // Folds a period of twice the length into a triangle wave: for t = 7 and length 5, 5 - |7 - 5|
    // = 3.
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 repeats to 20; from 10 to 350 it is 340, which becomes
    // -20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

// The result isn't wrapped: halfway from 350 to 10 is 360, not 0.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Within reach, the caller's own target is returned, not an equivalent angle a full turn away.
    // Otherwise the step continues from current: 350 toward 10 by 5 gives 355.
    if (-maxDelta < delta && delta < maxDelta)
        return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

bool Approximately(float a, float b) {
    // The tolerance scales with the larger value; the Epsilon term keeps it above zero, so that 0
    // and 0 pass the strict comparison.
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    if (deltaTime <= 0.0f) // a paused frame: nothing moves (and nothing divides by it)
        return current;
    // The floor avoids dividing by zero below, and keeps an infinite maxSpeed times smoothTime
    // from becoming NaN.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Polynomial approximation of e^-x, which stays between 0 and 1 for any positive step, so long
    // frames don't blow up.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by pulling the target closer: from 0 to 10 with maxSpeed 5 and smoothTime 1,
    // change goes from -10 to -5 and the working target becomes 5. The overshoot test still needs
    // the real one, kept in originalTo.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = 0.0f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime, float maxSpeed) {
    // Restates the target as the nearest equivalent angle, so 350 to 10 springs toward 370; the
    // result may leave [0, 360).
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

} // namespace Mathf

namespace Vec3 {

float Magnitude(Vector3 v) { return std::sqrt(glm::dot(v, v)); }
float SqrMagnitude(Vector3 v) { return glm::dot(v, v); }

Vector3 Normalized(Vector3 v) {
    float m = Magnitude(v);
    return m > 1e-5f ? v / m : zero;
}

float Distance(Vector3 a, Vector3 b) { return Magnitude(a - b); }
float Dot(Vector3 a, Vector3 b) { return glm::dot(a, b); }
Vector3 Cross(Vector3 a, Vector3 b) { return glm::cross(a, b); }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    Vector3 d = target - current;
    float sq = SqrMagnitude(d);
    // The sign test matters because squaring would hide a negative maxDistance, which moves away
    // from the target. The zero test prevents a division by zero.
    if (sq == 0.0f || (maxDistance >= 0.0f && sq <= maxDistance * maxDistance))
        return target;
    return current + d / std::sqrt(sq) * maxDistance;
}

Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    float sq = SqrMagnitude(v);
    // An infinite maxLength never passes the comparison, so v comes back unchanged; SmoothDamp
    // relies on this for its default maxSpeed.
    return sq > maxLength * maxLength ? v / std::sqrt(sq) * maxLength : v;
}

Vector3 Project(Vector3 v, Vector3 onNormal) {
    float sq = Dot(onNormal, onNormal);
    // Dividing by the squared length means onNormal need not be unit length.
    return sq < Mathf::Epsilon ? zero : onNormal * Dot(v, onNormal) / sq;
}

Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
// n must be unit length; otherwise the reflected part is scaled by its squared length.
Vector3 Reflect(Vector3 d, Vector3 n) { return d - 2.0f * Dot(n, d) * n; }

float Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f)
        return 0.0f;
    // Rounding can push the cosine just past 1, where acos returns NaN.
    float dot = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float angle = Angle(from, to);
    // With axis up, forward to right is +90, since their cross product points up.
    return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

Vector3 Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float ma = Magnitude(a), mb = Magnitude(b);
    // A zero vector has no direction to turn from or to, so the blend is a straight line.
    if (ma < 1e-6f || mb < 1e-6f)
        return LerpUnclamped(a, b, t);
    Vector3 na = a / ma, nb = b / mb;
    float angle = Angle(na, nb) * Mathf::Deg2Rad;
    float magnitude = Mathf::LerpUnclamped(ma, mb, t);
    if (angle < 1e-6f)
        return na * magnitude;
    Vector3 axis = Cross(na, nb);
    if (SqrMagnitude(axis) < 1e-12f) { // opposite: any perpendicular axis
        // The helper must not be parallel to na: for na = (1, 0, 0) right would give a zero cross
        // product, so up is used.
        axis = Cross(na, std::fabs(na.x) < 0.9f ? right : up);
    }
    return Quat::AngleAxis(angle * t * Mathf::Rad2Deg, axis) * na * magnitude;
}

Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxMagnitude) {
    float mc = Magnitude(current), mt = Magnitude(target);
    if (mc < 1e-6f || mt < 1e-6f)
        return MoveTowards(current, target, maxMagnitude);
    Vector3 nc = current / mc, nt = target / mt;
    float angle = std::acos(Mathf::Clamp(Dot(nc, nt), -1.0f, 1.0f));
    // Length and direction move independently, each under its own limit: from length 1 to 3 with
    // maxMagnitude 0.5 gives 1.5, whatever the turn.
    float magnitude = Mathf::MoveTowards(mc, mt, maxMagnitude);
    if (angle < 1e-6f)
        return nt * magnitude;
    float step = std::min(angle, maxRadians);
    Vector3 axis = Cross(nc, nt);
    if (SqrMagnitude(axis) < 1e-12f)
        axis = Cross(nc, std::fabs(nc.x) < 0.9f ? right : up);
    return Quat::AngleAxis(step * Mathf::Rad2Deg, axis) * nc * magnitude;
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
    if (deltaTime <= 0.0f)
        return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    target = current - change;
    Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    Vector3 output = target + (change + temp) * exp;
    // A positive dot product means the output lies beyond the target as seen from current; it
    // stops there with no velocity left.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        velocity = zero;
    }
    return output;
}

bool Approximately(Vector3 a, Vector3 b) { return SqrMagnitude(a - b) < 1e-10f; }

} // namespace Vec3

namespace Quat {

Quaternion AngleAxis(float degrees, Vector3 axis) {
    // Callers pass raw cross products as axes, so the length is removed here.
    Vector3 n = Vec3::Normalized(axis);
    if (n == Vec3::zero)
        return identity;
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion Euler(float x, float y, float z) {
    // The rightmost factor acts first: z, then x, then y. EulerAngles depends on this order.
    return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}

Quaternion Euler(Vector3 d) { return Euler(d.x, d.y, d.z); }

Vector3 EulerAngles(Quaternion q) {
    // Inverse of Euler(): R = Ry * Rx * Rz, read from the rotation matrix.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]. Row 1 of Ry·Rx·Rz is (cos x · sin z, cos x · cos z, -sin x): atan2 of
    // sin x over its length keeps x exact near ±90, where asin loses half the digits.
    float sinX = -m[2][1];
    // Never negative, so x is read within ±90 and other pitches return as an equivalent triple:
    // Euler(100, 0, 0) reads back as (80, 180, 180).
    float cosX = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
    float x = std::atan2(sinX, cosX);
    float y, z;
    if (cosX < 1e-4f) { // straight up or down: only y + z or y - z is defined; fold z into y
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    } else {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    auto wrap = [](float radians) {
        float d = Mathf::Repeat(radians * Mathf::Rad2Deg, 360.0f);
        // A tiny negative angle plus 360 rounds to 360 in float; it becomes 0 to keep the range
        // half-open.
        return d >= 360.0f ? 0.0f : d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = Vec3::Normalized(forward);
    if (f == Vec3::zero)
        return identity;
    Vector3 r = Vec3::Cross(up, f);
    // Looking along `up`: turn about the world's up instead, and when that is the view
    // too (straight up or down) keep right at +x so that the rotation is a pure pitch.
    if (Vec3::SqrMagnitude(r) < 1e-12f)
        r = Vec3::Cross(Vec3::up, f);
    if (Vec3::SqrMagnitude(r) < 1e-12f)
        r = Vec3::ProjectOnPlane(Vec3::right, f);
    r = Vec3::Normalized(r);
    // Recomputed so the three axes are perpendicular even when the given up is tilted toward f;
    // both factors are unit length and perpendicular, so u is too.
    Vector3 u = Vec3::Cross(f, r);
    glm::mat3 m(r, u, f); // columns
    return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = Vec3::Normalized(from), b = Vec3::Normalized(to);
    float angle = Vec3::Angle(a, b);
    // Also covers a zero input, for which Angle returns 0.
    if (angle < 1e-4f)
        return identity;
    Vector3 axis = Vec3::Cross(a, b);
    if (Vec3::SqrMagnitude(axis) < 1e-12f)
        axis = Vec3::Cross(a, std::fabs(a.x) < 0.9f ? Vec3::right : Vec3::up);
    return AngleAxis(angle, axis);
}

float Dot(Quaternion a, Quaternion b) { return glm::dot(a, b); }

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

Quaternion Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation; flipping one takes the shorter way round.
    if (Dot(a, b) < 0.0f)
        b = -b;
    return glm::normalize(Quaternion(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t,
                                     a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

Quaternion Inverse(Quaternion q) { return glm::inverse(q); }

float Angle(Quaternion a, Quaternion b) {
    float dot = std::min(std::fabs(Dot(a, b)), 1.0f);
    // The dot product is the cosine of half the angle, hence the doubling. Angles under about 0.16
    // degrees read as exactly 0, which RotateTowards tests for before dividing.
    return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f)
        return to;
    // The fraction of the arc allowed: 30 of 90 degrees gives t = 1/3, and the cap at 1 stops at
    // the target.
    return glm::normalize(glm::slerp(from, to, std::min(1.0f, maxDegrees / angle)));
}

bool Approximately(Quaternion a, Quaternion b) { return std::fabs(Dot(a, b)) > 1.0f - 1e-6f; }

} // namespace Quat

} // namespace bf
