// Where the window draws the off-screen indicator's markers, so that they can
// be read over a crowd. A marker on screen sits just above its target's top
// (a figure's head), never over the figure itself. Markers that would overlap
// do not: those of one kind merge into one marker with a count, set above the
// highest of their targets; a marker of another kind in the way is stacked
// above (on screen) or moved in from the edge (off screen). Positions are in
// the pixels of IndicatorPlacement (origin bottom left, y up).
#pragma once

#include <vector>

#include "platform/offscreen_indicator.h"

namespace engine {

struct MarkerSpot {
  Vec2 centre{0.f};
  int indicatorId = 0;
  int count = 1;              // targets this marker stands for
  bool offScreen = false;
  float angle = 0.f;          // an off-screen marker's direction, as IndicatorPlacement's
  std::vector<SceneObject*> targets;
};

// `markers` placed for a screen of `screenSize` pixels; `radius`: half the
// width of the largest marker drawn; `gap`: the space kept between a marker
// and its target's top, and between two markers.
std::vector<MarkerSpot> LayOutMarkers(const std::vector<IndicatorMarker>& markers, const Vec2& screenSize, float radius,
                                      float gap);

}  // namespace engine
