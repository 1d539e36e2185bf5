// How the window draws an off-screen indicator's marker, by its indicator id:
// a target's as a ring (an arrow on a disc when off screen), a bystander's as
// a diamond (an arrow on a diamond), so the two differ by shape as well as by
// colour. The colour-blind palette keeps the colours apart under the common
// colour-vision deficiencies (vermilion against sky blue). PlaceMarkers lays
// them out at the size drawn.
#pragma once

#include <vector>

#include "frontend/canvas_view.h"
#include "platform/engine/base/math.h"
#include "platform/marker_layout.h"

namespace frontend {

enum class MarkerShape { Ring, Diamond };

// Half the side of a target's ring on screen, in canvas units (a diamond reaches 1.2 times as far).
inline constexpr float kMarkerSize = 28.f;

struct MarkerStyle {
  engine::Color color;
  MarkerShape shape = MarkerShape::Ring;
};

MarkerStyle MarkerStyleOf(int indicatorId, bool colourBlindPalette);

// Where the window draws `markers` (placed for view.drawableSize): above their
// figures, merged or stacked where they would overlap (marker_layout.h).
std::vector<engine::MarkerSpot> PlaceMarkers(const std::vector<engine::IndicatorMarker>& markers, const CanvasView& view);

}  // namespace frontend
