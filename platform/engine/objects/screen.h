// The screen: its size in pixels and the mapping between screen pixels and the
// UI's 1920x1080 reference canvas. The canvas is scaled to fit the screen with
// its aspect kept; what is left over on the long side is a bar on each side,
// which canvas units reach past 0..1920 x 0..1080 (fullArea). A strip along
// the bottom edge may be kept free (an ad banner's): the canvas then fits in
// the screen above it. Screen pixels have their origin at the top left with y
// down (as the window reports them); canvas units have theirs at the bottom
// left with y up. Headless runs keep the default 1920x1080; the window sets
// the real size.
#pragma once

#include "platform/engine/base/math.h"

namespace engine {

inline constexpr float kCanvasWidth = 1920.f;
inline constexpr float kCanvasHeight = 1080.f;

// A rectangle in canvas units (or pixels, where said).
struct Rect {
  Vec2 min{0.f};
  Vec2 max{0.f};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(const Vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Screen {
  int width = 1920;
  int height = 1080;
  // Canvas units kept free along the bottom edge, under everything the canvas holds.
  float reservedBottom = 0.f;

  // Screen pixels per canvas unit.
  float canvasScale() const;
  // Width of the left bar and height of the top bar, in pixels.
  Vec2 barSize() const;
  // The screen above the kept strip, in canvas units: the reference canvas and its bars.
  Rect fullArea() const;
  // The kept strip along the bottom edge, in canvas units (empty when none is kept).
  Rect reservedArea() const;
  Vec2 ToCanvas(const Vec2& pixel) const;
  Vec2 ToScreen(const Vec2& canvasPoint) const;
  // True when a canvas point lies on the screen above the kept strip.
  bool Shows(const Vec2& canvasPoint) const { return fullArea().Contains(canvasPoint); }
};

}  // namespace engine
