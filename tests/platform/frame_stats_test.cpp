/*
 * Feeds FrameStats frames with known times, draw calls and view scales, then checks its figures
 * and its printed line. With one bare frame or none, the draw-call and view-scale figures are left
 * out of the line.
 */
#include "platform/engine/objects/frame_stats.h"

#include <gtest/gtest.h>

TEST(FrameStats, FiguresOfKnownFrameTimes) {
  engine::FrameStats stats;
  // 1..100 ms, in an order that is not sorted.
  for (int i = 0; i < 100; ++i) stats.AddFrame(((i * 37) % 100 + 1) / 1000.0, i % 2 ? 10 : 20, i < 50 ? 1.0 : 0.5);
  // 37 shares no factor with 100, so each of 1..100 ms comes up exactly once: 5050 ms in all,
  // which gives the mean of 50.5 and the 5.05 seconds below.
  EXPECT_EQ(stats.frames(), 100);
  EXPECT_NEAR(stats.meanMilliseconds(), 50.5, 1e-9);
  EXPECT_NEAR(stats.percentileMilliseconds(99.0), 99.0, 1e-9);
  EXPECT_NEAR(stats.percentileMilliseconds(50.0), 50.0, 1e-9);
  EXPECT_NEAR(stats.percentileMilliseconds(100.0), 100.0, 1e-9);
  EXPECT_NEAR(stats.framesPerSecond(), 100 / 5.05, 1e-9);
  EXPECT_EQ(stats.drawCallsPerFrame(), 15.0);
  EXPECT_EQ(stats.Line(), "stats: frames=100 mean_ms=50.5 p99_ms=99 max_ms=100 draw_calls_per_frame=15.0 view_scale_mean=0.75 "
            "view_scale_min=0.5 fps=19.8");
}

TEST(FrameStats, FramesWithoutDrawingAndNoFramesAtAll) {
  engine::FrameStats none;
  EXPECT_EQ(none.Line(), "stats: frames=0 mean_ms=0 p99_ms=0 max_ms=0 fps=0.0");

  engine::FrameStats headless;
  headless.AddFrame(0.002);
  EXPECT_FALSE(headless.drawCallsPerFrame());
  EXPECT_NEAR(headless.percentileMilliseconds(99.0), 2.0, 1e-9);  // one frame is every percentile
  EXPECT_EQ(headless.Line(), "stats: frames=1 mean_ms=2 p99_ms=2 max_ms=2 fps=500.0");
}
