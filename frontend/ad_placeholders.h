// Where the placeholders of the local ad service sit on the canvas: the banner
// centred in the strip the screen keeps free along its bottom edge and, on a
// full-screen card, its close button in the top-right corner. Shared by the
// drawing and the pointer routing.
#pragma once

#include "platform/engine/ui/ui_rect.h"

namespace frontend {

inline engine::Rect AdBannerArea(const engine::Screen& screen) {
  constexpr float kHalfWidth = 364.f;
  const engine::Rect strip = screen.reservedArea();
  const float middle = engine::kCanvasWidth * 0.5f;
  return {{middle - kHalfWidth, strip.min.y}, {middle + kHalfWidth, strip.max.y}};
}
inline constexpr engine::Rect kAdCardCloseButton{{1780.f, 940.f}, {1900.f, 1060.f}};

}  // namespace frontend
