/*
 * Converts points between the window's, drawable's and canvas's spaces. Each call rebuilds the fit
 * from the sizes held now, so nothing cached can go stale after a resize.
 */
#include "frontend/canvas_view.h"

#include <algorithm>
#include <cmath>

namespace frontend {

engine::Screen CanvasView::screen() const {
  return {std::max(1, static_cast<int>(std::lround(drawableSize.x))), std::max(1, static_cast<int>(std::lround(drawableSize.y))),
          reservedBottom};
}

engine::Vec2 CanvasView::ToScreenPixel(const engine::Vec2& windowPoint) const {
  // The floor of one point keeps the division finite for a zero-sized window. With a 1280x720
  // window and a 2560x1440 drawable, (100, 50) becomes (200, 100).
  const engine::Vec2 points = glm::max(windowSize, engine::Vec2(1.f));
  return windowPoint * (drawableSize / points);
}

engine::Vec2 CanvasView::ToCanvas(const engine::Vec2& windowPoint) const { return screen().ToCanvas(ToScreenPixel(windowPoint)); }

engine::Vec2 CanvasView::CanvasToDrawable(const engine::Vec2& canvasPoint) const {
  const engine::Screen s = screen();
  const engine::Vec2 topDown = s.ToScreen(canvasPoint);
  // Flips with the rounded height that the fit itself used.
  return {topDown.x, static_cast<float>(s.height) - topDown.y};
}

engine::Rect CanvasView::canvasArea() const {
  return {CanvasToDrawable({0.f, 0.f}), CanvasToDrawable({engine::kCanvasWidth, engine::kCanvasHeight})};
}

}  // namespace frontend
