// How the window draws an off-screen indicator's marker, by its indicator id:
// a target's as a ring (an arrow on a disc when off screen), a bystander's as
// a diamond (an arrow on a diamond), so the two differ by shape as well as by
// colour. The colour-blind palette keeps the colours apart under the common
// colour-vision deficiencies (vermilion against sky blue).
#pragma once

#include "platform/engine/base/math.h"

namespace frontend {

enum class MarkerShape { Ring, Diamond };

struct MarkerStyle {
  engine::Color color;
  MarkerShape shape = MarkerShape::Ring;
};

MarkerStyle MarkerStyleOf(int indicatorId, bool colourBlindPalette);

}  // namespace frontend
