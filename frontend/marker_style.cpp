#include "frontend/marker_style.h"

#include <cstdlib>
#include <iterator>

#include "platform/player_options.h"

namespace frontend {
namespace {
using engine::Color;

const Color kStandardColors[] = {{0.95f, 0.25f, 0.2f, 1.f}, {1.f, 0.8f, 0.15f, 1.f}, {0.3f, 0.85f, 0.35f, 1.f}, {0.3f, 0.6f, 1.f, 1.f}};
// Vermilion, sky blue, yellow, reddish purple.
const Color kColourBlindColors[] = {{0.84f, 0.37f, 0.f, 1.f}, {0.34f, 0.71f, 0.91f, 1.f}, {0.94f, 0.89f, 0.26f, 1.f}, {0.8f, 0.47f, 0.65f, 1.f}};
}  // namespace

MarkerStyle MarkerStyleOf(int indicatorId, bool colourBlindPalette) {
  // Ids beyond the table wrap round: 5 lands on slot 1, and so does -1.
  const size_t index = static_cast<size_t>(std::abs(indicatorId)) % std::size(kStandardColors);
  return {colourBlindPalette ? kColourBlindColors[index] : kStandardColors[index],
          indicatorId == engine::kBystanderIndicator ? MarkerShape::Diamond : MarkerShape::Ring};
}

std::vector<engine::MarkerSpot> PlaceMarkers(const std::vector<engine::IndicatorMarker>& markers, const CanvasView& view) {
  const float size = kMarkerSize * view.screen().canvasScale();
  // A diamond's corners reach past the ring's edge: the layout keeps room for the larger.
  return engine::LayOutMarkers(markers, view.drawableSize, size * 1.2f, size * 0.3f);
}

}  // namespace frontend
