/*
 * Formats a distance in metres as feet: 10 m becomes 32.8084 and prints as "32ft".
 */
#include "weapons/rangefinder.h"

#include <cmath>

namespace {
constexpr float kFeetPerMetre = 3.28084f;
}  // namespace

std::string RangefinderText(const std::optional<float>& metres) {
  if (!metres || !std::isfinite(*metres) || *metres < 0.f) return "---ft";
  return std::to_string(static_cast<long>(*metres * kFeetPerMetre)) + "ft";
}
