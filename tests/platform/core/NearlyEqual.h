/*
 * Lets a test compare vectors by distance and rotations by the angle between them. Both overloads
 * return an AssertionResult, so EXPECT_TRUE accepts them and a failure reports the numbers.
 */
#pragma once
// Tolerant comparisons for test assertions, with the values printed on failure.
#include <gtest/gtest.h>

#include "platform/core/Math.h"

namespace bf::test {

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    // One limit on the straight-line distance, not one per component.
    if (Vec3::Distance(actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") is not (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

// Same rotation (q and -q alike) within `degrees`.
inline ::testing::AssertionResult Near(Quaternion actual, Quaternion expected, float degrees = 0.01f) {
    // The absolute value folds q and -q together; the cap at 1 keeps a dot product rounded upward
    // from making acos return NaN.
    float dot = std::min(1.0f, std::fabs(glm::dot(glm::normalize(actual), glm::normalize(expected))));
    // The dot product is the cosine of half the angle: 0.7071 gives 45, doubled to 90 degrees.
    float angle = 2.0f * std::acos(dot) * Mathf::Rad2Deg;
    if (angle <= degrees)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotation (" << actual.w << ", " << actual.x << ", "
                                         << actual.y << ", " << actual.z << ") is " << angle
                                         << " degrees from (" << expected.w << ", " << expected.x
                                         << ", " << expected.y << ", " << expected.z << ")";
}

} // namespace bf::test
