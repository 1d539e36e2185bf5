#include "frontend/render_scale.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds `seconds` frames of `frameSeconds` each from `clock` on; returns the clock after them.
double Feed(frontend::RenderScale& scale, double clock, double seconds, double frameSeconds) {
  for (double end = clock + seconds; clock < end;) {
    clock += frameSeconds;
    scale.AddFrame(frameSeconds, clock);
  }
  return clock;
}

}  // namespace

TEST(RenderScale, LowersStepByStepToHalfAndRaisesWithHysteresis) {
  frontend::RenderScale scale;
  EXPECT_FLOAT_EQ(scale.scale(), 1.f);
  // Slow frames: one step each second they stay slow, and never below half.
  double clock = Feed(scale, 0.0, 1.05, 0.030);
  EXPECT_FLOAT_EQ(scale.scale(), 0.875f);
  clock = Feed(scale, clock, 0.5, 0.030);
  EXPECT_FLOAT_EQ(scale.scale(), 0.875f) << "a change waits a whole second of frames at the new scale";
  clock = Feed(scale, clock, 10.0, 0.030);
  EXPECT_FLOAT_EQ(scale.scale(), 0.5f);
  // Frames a little inside the budget: the next step up would pass it again, so the scale holds.
  clock = Feed(scale, clock, 5.0, 0.014);
  EXPECT_FLOAT_EQ(scale.scale(), 0.5f);
  // Quick frames: back up, a step a second, to the top.
  clock = Feed(scale, clock, 10.0, 0.004);
  EXPECT_FLOAT_EQ(scale.scale(), 1.f);
}

TEST(RenderScale, OneSlowFrameInAHundredIsTheP99AndLowersIt) {
  struct Case {
    int slowEvery;
    float after;
  };
  for (const Case c : {Case{50, 0.875f}, Case{1000, 1.f}}) {
    frontend::RenderScale scale;
    double clock = 0.0;
    for (int frame = 1; clock < 1.02; ++frame) {
      const double seconds = frame % c.slowEvery == 0 ? 0.040 : 0.008;
      clock += seconds;
      scale.AddFrame(seconds, clock);
    }
    EXPECT_FLOAT_EQ(scale.scale(), c.after) << "a slow frame every " << c.slowEvery;
  }
}

TEST(RenderScale, ACappedViewScalesWithinItsCap) {
  // A phone's canvas of 2532x1170 draws no more than 1280x720 pixels of 3D view.
  const float cap = frontend::ScaleCappedAt(2532, 1170, 1280.0 * 720.0);
  EXPECT_NEAR(2532.0 * cap * 1170.0 * cap, 1280.0 * 720.0, 1.0);
  EXPECT_FLOAT_EQ(frontend::ScaleCappedAt(1280, 720, 1280.0 * 720.0), 1.f);
  EXPECT_FLOAT_EQ(frontend::ScaleCappedAt(640, 360, 1280.0 * 720.0), 1.f);
  frontend::RenderScale scale(cap);
  EXPECT_FLOAT_EQ(scale.scale(), cap);
  Feed(scale, 0.0, 20.0, 0.050);
  EXPECT_FLOAT_EQ(scale.scale(), cap * frontend::kLowestLevel);
}
