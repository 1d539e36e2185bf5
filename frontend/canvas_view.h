// Where the window's points land: the window reports pointer positions in its
// own points (top-left origin, y down), the picture is drawn in drawable pixels
// (more than points on a high-density display), and the UI lives in the
// 1920x1080 reference canvas, fitted into the drawable with its aspect kept and
// bars on the long side (engine::Screen holds that fit).
#pragma once

#include "platform/engine/base/math.h"
#include "platform/engine/objects/screen.h"
#include "platform/engine/ui/ui_rect.h"

namespace frontend {

struct CanvasView {
  engine::Vec2 windowSize{1280.f, 720.f};    // points
  engine::Vec2 drawableSize{1280.f, 720.f};  // pixels
  // Canvas units kept free along the bottom edge (the game's engine::Screen::reservedBottom).
  float reservedBottom = 0.f;

  // The screen the engine sees: the drawable's size and the kept strip.
  engine::Screen screen() const;
  // Window point to drawable pixel, both from the top left with y down.
  engine::Vec2 ToScreenPixel(const engine::Vec2& windowPoint) const;
  // Window point to canvas units (bottom-left origin, y up); outside 0..1920 x 0..1080 in a bar.
  engine::Vec2 ToCanvas(const engine::Vec2& windowPoint) const;
  // Canvas units to drawable pixels from the bottom left with y up (what OpenGL draws in).
  engine::Vec2 CanvasToDrawable(const engine::Vec2& canvasPoint) const;
  // The canvas's rectangle in drawable pixels, bottom-left origin, y up.
  engine::Rect canvasArea() const;
};

}  // namespace frontend
