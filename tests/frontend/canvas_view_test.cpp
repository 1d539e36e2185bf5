#include <gtest/gtest.h>

#include "frontend/canvas_view.h"

using engine::Vec2;
using frontend::CanvasView;

// Window points land on the reference canvas with its aspect kept: bars on the
// long side, y turned up, high-density drawables scaled from points.
TEST(CanvasView, WindowPointsMapOntoTheLetterboxedReferenceCanvas) {
  const struct {
    Vec2 window, drawable, point, canvas;
  } cases[] = {
      {{1280.f, 720.f}, {1280.f, 720.f}, {0.f, 0.f}, {0.f, 1080.f}},            // same aspect: corners meet
      {{1280.f, 720.f}, {1280.f, 720.f}, {1280.f, 720.f}, {1920.f, 0.f}},
      {{1280.f, 720.f}, {1280.f, 720.f}, {640.f, 360.f}, {960.f, 540.f}},
      {{1000.f, 1000.f}, {1000.f, 1000.f}, {0.f, 218.75f}, {0.f, 1080.f}},      // tall: bars above and below
      {{1000.f, 1000.f}, {1000.f, 1000.f}, {500.f, 100.f}, {960.f, 1308.f}},     // in the top bar: above the canvas
      {{2560.f, 1080.f}, {2560.f, 1080.f}, {320.f, 1080.f}, {0.f, 0.f}},        // wide: bars left and right
      {{2560.f, 1080.f}, {2560.f, 1080.f}, {2240.f, 0.f}, {1920.f, 1080.f}},
      {{640.f, 360.f}, {1280.f, 720.f}, {320.f, 180.f}, {960.f, 540.f}},        // two pixels per point
      {{640.f, 360.f}, {1280.f, 720.f}, {64.f, 36.f}, {192.f, 972.f}},
  };
  for (const auto& c : cases) {
    const CanvasView view{c.window, c.drawable};
    const Vec2 p = view.ToCanvas(c.point);
    EXPECT_NEAR(p.x, c.canvas.x, 0.1f) << c.window.x << "x" << c.window.y << " at " << c.point.x << "," << c.point.y;
    EXPECT_NEAR(p.y, c.canvas.y, 0.1f) << c.window.x << "x" << c.window.y << " at " << c.point.x << "," << c.point.y;
  }
}

TEST(CanvasView, TheCanvasAreaIsCentredInDrawablePixelsWithYUp) {
  const CanvasView tall{{1000.f, 1000.f}, {1000.f, 1000.f}};
  const engine::Rect area = tall.canvasArea();
  EXPECT_NEAR(area.min.x, 0.f, 1e-3f);
  EXPECT_NEAR(area.max.x, 1000.f, 1e-3f);
  EXPECT_NEAR(area.min.y, 218.75f, 1e-3f);
  EXPECT_NEAR(area.max.y, 781.25f, 1e-3f);
  // A canvas point near the top is near the top of the drawable, which OpenGL counts from the bottom.
  EXPECT_GT(tall.CanvasToDrawable({960.f, 1000.f}).y, 700.f);
  EXPECT_EQ(tall.screen().width, 1000);
}
