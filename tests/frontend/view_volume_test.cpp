/*
 * Tests sphere culling with a table of centres and radii against a volume built from a projection
 * matrix alone, which leaves the eye at the origin.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "frontend/view_volume.h"

namespace {
using engine::Vec3;

TEST(ViewVolume, KeepsSpheresThatReachIntoTheViewAndDropsThoseWhollyOutside) {
  // 90 degrees wide and high, looking down -z from the origin, from 1 m to 100 m.
  const frontend::ViewVolume view(glm::perspective(glm::radians(90.f), 1.f, 1.f, 100.f));
  // At 90 degrees the view reaches 10 m to each side at z = -10. A centre at x = 11 lies about
  // 0.71 m outside the slanted side plane, within its 1 m radius; one at x = 20 lies about 7.1 m
  // outside.
  const struct {
    Vec3 centre;
    float radius;
    bool touches;
    const char* what;
  } cases[] = {
      {{0.f, 0.f, -10.f}, 0.5f, true, "straight ahead"},
      {{0.f, 0.f, 10.f}, 0.5f, false, "behind"},
      {{0.f, 0.f, 0.f}, 2.f, true, "around the eye"},
      {{20.f, 0.f, -10.f}, 1.f, false, "off to the side"},
      {{11.f, 0.f, -10.f}, 1.f, true, "off to the side, its edge inside"},
      {{0.f, -20.f, -10.f}, 1.f, false, "below"},
      {{0.f, 0.f, -105.f}, 2.f, false, "beyond the far plane"},
      {{0.f, 0.f, -101.f}, 2.f, true, "across the far plane"},
  };
  for (const auto& c : cases) EXPECT_EQ(view.Touches(c.centre, c.radius), c.touches) << c.what;
}

}  // namespace
