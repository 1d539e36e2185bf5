// Small interpolation helpers of the effects.
#pragma once

struct MathUtilities {
  // From start to end with the factor 1 - cos(value * pi / 2): slow at first, fastest at value 1.
  static float Coserp(float start, float end, float value);
};
