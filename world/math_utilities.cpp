/*
 * Eases along a quarter cosine: value 0.5 gives a factor of about 0.29.
 */
#include "world/math_utilities.h"

#include <cmath>

#include "platform/engine/base/math.h"

float MathUtilities::Coserp(float start, float end, float value) {
  return engine::Lerp(start, end, 1.f - std::cos(value * engine::kPi * 0.5f));
}
