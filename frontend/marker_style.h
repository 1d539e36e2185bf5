// How the window draws an off-screen indicator's marker, by its indicator id:
// a target's as a ring (an arrow on a disc when off screen), a bystander's as
// a diamond (an arrow on a diamond), so the two differ by shape as well as by
// colour. The colour-blind palette keeps the colours apart under the common
// colour-vision deficiencies (vermilion against sky blue).
#pragma once

#include <array>

#include "platform/engine/base/math.h"

namespace frontend {

enum class MarkerShape { Ring, Diamond };

struct MarkerStyle {
  engine::Color color;
  MarkerShape shape = MarkerShape::Ring;
};

MarkerStyle MarkerStyleOf(int indicatorId, bool colourBlindPalette);

// Quads (bottom-left, bottom-right, top-right, top-left order) of a diamond's
// outline around `centre`, `radius` to each corner, edges `thickness` wide.
std::array<std::array<engine::Vec2, 4>, 4> DiamondOutline(engine::Vec2 centre, float radius, float thickness);
// A filled diamond as one quad.
std::array<engine::Vec2, 4> Diamond(engine::Vec2 centre, float radius);

}  // namespace frontend
