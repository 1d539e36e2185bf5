// The screen: its size in pixels and the mapping between screen pixels and the
// UI's 1920x1080 reference canvas. The canvas is scaled to fit the screen with
// its aspect kept; what is left over on the long side is an empty bar on each
// side. Screen pixels have their origin at the top left with y down (as the
// window reports them); canvas units have theirs at the bottom left with y up.
// Headless runs keep the default 1920x1080; the window sets the real size.
#pragma once

#include "platform/engine/base/math.h"

namespace engine {

inline constexpr float kCanvasWidth = 1920.f;
inline constexpr float kCanvasHeight = 1080.f;

struct Screen {
  int width = 1920;
  int height = 1080;

  // Screen pixels per canvas unit.
  float canvasScale() const;
  // Width of the left bar and height of the top bar, in pixels.
  Vec2 barSize() const;
  Vec2 ToCanvas(const Vec2& pixel) const;
  Vec2 ToScreen(const Vec2& canvasPoint) const;
  // True when a canvas point lies on the canvas (not in a bar, not off screen).
  static bool OnCanvas(const Vec2& canvasPoint);
};

}  // namespace engine
