// Component-wise closeness of vectors, for the suites that compare positions and directions.
#pragma once

#include <gtest/gtest.h>

#include "platform/engine/base/math.h"

inline void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}
