/*
 * Blends two clamped fractions linearly; half the wait with no load gives 0.4.
 */
#include "core/loading_progress.h"

#include <algorithm>

float LoadingProgress::Fraction(float waited, float loadProgress) const {
  const float load = std::clamp(loadProgress, 0.f, 1.f);
  // Also avoids dividing by zero.
  if (waitSeconds <= 0.f) return load;
  const float wait = std::clamp(waited / waitSeconds, 0.f, 1.f);
  return (1.f - kLoadShare) * wait + kLoadShare * load;
}
