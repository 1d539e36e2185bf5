/*
 * Maps points between window pixels and canvas units with one uniform scale, centred bars and a
 * flipped y.
 */
#include "platform/engine/objects/screen.h"

#include <algorithm>

namespace engine {

float Screen::canvasScale() const {
  // The smaller ratio lets the whole canvas fit: at 2560x1080 the scale is min(1.33, 1) = 1,
  // leaving bars of 320 pixels.
  return std::min(static_cast<float>(width) / kCanvasWidth, static_cast<float>(height) / kCanvasHeight);
}

Vec2 Screen::barSize() const {
  const float s = canvasScale();
  return {(static_cast<float>(width) - kCanvasWidth * s) * 0.5f, (static_cast<float>(height) - kCanvasHeight * s) * 0.5f};
}

Vec2 Screen::ToCanvas(const Vec2& pixel) const {
  const float s = canvasScale();
  // A window of zero width or height would divide by zero; (-1, -1) fails OnCanvas instead.
  if (s <= 0.f) return {-1.f, -1.f};
  const Vec2 bars = barSize();
  return {(pixel.x - bars.x) / s, kCanvasHeight - (pixel.y - bars.y) / s};
}

Vec2 Screen::ToScreen(const Vec2& canvasPoint) const {
  const float s = canvasScale();
  const Vec2 bars = barSize();
  return {bars.x + canvasPoint.x * s, bars.y + (kCanvasHeight - canvasPoint.y) * s};
}

bool Screen::OnCanvas(const Vec2& p) { return p.x >= 0.f && p.y >= 0.f && p.x <= kCanvasWidth && p.y <= kCanvasHeight; }

}  // namespace engine
