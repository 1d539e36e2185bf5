/*
 * Interpolates geometrically between two fields of view: halfway from 40 to 4 degrees gives about
 * 12.9.
 */
#include "weapons/scope_zoom.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/base/math.h"

float ScopeZoom::FieldOfView(float value, float maxValue) const {
  // Without a positive maximum, the strongest zoom applies.
  const float t = maxValue > 0.f ? std::clamp(value / maxValue, 0.f, 1.f) : 1.f;
  const float from = std::tan(glm::radians(weakest) * 0.5f);
  const float to = std::tan(glm::radians(strongest) * 0.5f);
  return glm::degrees(2.f * std::atan(from * std::pow(to / from, t)));
}
