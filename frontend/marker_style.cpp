#include "frontend/marker_style.h"

#include <cstdlib>
#include <iterator>

#include "platform/player_options.h"

namespace frontend {
namespace {
using engine::Color;
using engine::Vec2;

const Color kStandardColors[] = {{0.95f, 0.25f, 0.2f, 1.f}, {1.f, 0.8f, 0.15f, 1.f}, {0.3f, 0.85f, 0.35f, 1.f}, {0.3f, 0.6f, 1.f, 1.f}};
// Vermilion, sky blue, yellow, reddish purple.
const Color kColourBlindColors[] = {{0.84f, 0.37f, 0.f, 1.f}, {0.34f, 0.71f, 0.91f, 1.f}, {0.94f, 0.89f, 0.26f, 1.f}, {0.8f, 0.47f, 0.65f, 1.f}};
}  // namespace

MarkerStyle MarkerStyleOf(int indicatorId, bool colourBlindPalette) {
  const size_t index = static_cast<size_t>(std::abs(indicatorId)) % std::size(kStandardColors);
  return {colourBlindPalette ? kColourBlindColors[index] : kStandardColors[index],
          indicatorId == engine::kBystanderIndicator ? MarkerShape::Diamond : MarkerShape::Ring};
}

std::array<Vec2, 4> Diamond(Vec2 centre, float radius) {
  return {centre + Vec2{0.f, -radius}, centre + Vec2{radius, 0.f}, centre + Vec2{0.f, radius}, centre + Vec2{-radius, 0.f}};
}

std::array<std::array<Vec2, 4>, 4> DiamondOutline(Vec2 centre, float radius, float thickness) {
  const std::array<Vec2, 4> corner = Diamond(centre, radius);
  std::array<std::array<Vec2, 4>, 4> edges;
  for (size_t i = 0; i < 4; ++i) {
    const Vec2 a = corner[i], b = corner[(i + 1) % 4];
    const Vec2 inward = glm::normalize(centre - (a + b) * 0.5f) * thickness;
    edges[i] = {a, b, b + inward, a + inward};
  }
  return edges;
}

}  // namespace frontend
