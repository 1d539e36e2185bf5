/*
 * Converts between pixels and canvas units through one shared scale, the smaller of the width and
 * height ratios, plus the bars that centre the canvas above the reserved strip.
 */
#include "platform/engine/objects/screen.h"

#include <algorithm>

namespace engine {

float Screen::canvasScale() const {
  return std::min(static_cast<float>(width) / kCanvasWidth,
                  static_cast<float>(height) / (kCanvasHeight + std::max(0.f, reservedBottom)));
}

Vec2 Screen::barSize() const {
  const float s = canvasScale();
  // The strip is in canvas units, hence the scaling: 1920x1080 with 120 reserved gives s = 0.9, a
  // 108 pixel strip and side bars of 96.
  const float above = static_cast<float>(height) - std::max(0.f, reservedBottom) * s;
  return {(static_cast<float>(width) - kCanvasWidth * s) * 0.5f, (above - kCanvasHeight * s) * 0.5f};
}

Rect Screen::fullArea() const {
  const float s = canvasScale();
  if (s <= 0.f) return {{0.f, 0.f}, {kCanvasWidth, kCanvasHeight}};
  const Vec2 bars = barSize() / s;
  return {-bars, Vec2{kCanvasWidth, kCanvasHeight} + bars};
}

Rect Screen::reservedArea() const {
  const Rect full = fullArea();
  return {{full.min.x, full.min.y - std::max(0.f, reservedBottom)}, {full.max.x, full.min.y}};
}

Vec2 Screen::ToCanvas(const Vec2& pixel) const {
  const float s = canvasScale();
  // A zero width or height leaves no scale to divide by; this point lies outside fullArea's
  // fallback, so Shows rejects it.
  if (s <= 0.f) return {-1.f, -1.f};
  const Vec2 bars = barSize();
  return {(pixel.x - bars.x) / s, kCanvasHeight - (pixel.y - bars.y) / s};
}

Vec2 Screen::ToScreen(const Vec2& canvasPoint) const {
  const float s = canvasScale();
  const Vec2 bars = barSize();
  return {bars.x + canvasPoint.x * s, bars.y + (kCanvasHeight - canvasPoint.y) * s};
}

}  // namespace engine
