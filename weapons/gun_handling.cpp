#include "weapons/gun_handling.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/base/math.h"

namespace {

// A statistic as a factor on its reference; a statistic of 0 counts as 1 so that no value runs off to infinity.
float Ratio(float statistic, float reference) { return std::max(statistic, 1.f) / reference; }

}  // namespace

GunHandling HandlingOf(const GunsData& s) {
  GunHandling h;
  h.damage = static_cast<int>(std::lround(static_cast<float>(h.damage) * Ratio(s.damage, kReferenceDamage)));
  // Magnification goes with 1 / tan(half the field of view).
  const float halfTangent = std::tan(glm::radians(h.strongestFieldOfView) * 0.5f) / Ratio(s.maxZoom, kReferenceZoom);
  h.strongestFieldOfView = glm::degrees(2.f * std::atan(halfTangent));
  const float steadiness = Ratio(s.stability, kReferenceStability);
  h.swayDegrees /= steadiness;
  h.kickDegrees /= steadiness;
  h.reloadSeconds /= Ratio(s.reload, kReferenceReload);
  return h;
}
