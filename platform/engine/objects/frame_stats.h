// Wall-clock frame times collected over a run, and the figures drawn from
// them: frame count, mean, 99th-percentile and longest frame time, frames per second
// and, when the frames were drawn, draw calls per frame and the 3D view's
// resolution scale (mean and lowest). Both the headless
// loop and the window fill it, one entry per whole frame.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

class FrameStats {
 public:
  // One frame that took `seconds` of wall time; `drawCalls`, its 3D view's `viewScale` and the `triangles`
  // it drew when it was drawn.
  void AddFrame(double seconds, std::optional<int> drawCalls = std::nullopt, double viewScale = 1.0, long long triangles = 0);

  int frames() const { return static_cast<int>(seconds_.size()); }
  double meanMilliseconds() const;
  // The frame time that `percent`% of frames do not exceed (nearest rank); 0 without frames.
  double percentileMilliseconds(double percent) const;
  double framesPerSecond() const;
  // Empty unless some frame was drawn.
  std::optional<double> drawCallsPerFrame() const;

  // "stats: frames=N mean_ms=X p99_ms=Y max_ms=M [draw_calls_per_frame=Z [triangles_per_frame=T ]view_scale_mean=S
  // view_scale_min=L ]fps=F", the triangles once some were counted.
  std::string Line() const;

 private:
  std::vector<double> seconds_;
  double totalSeconds_ = 0.0;
  long long drawCalls_ = 0, triangles_ = 0;
  int drawnFrames_ = 0;
  double viewScaleSum_ = 0.0, lowestViewScale_ = 1.0;
};

}  // namespace engine
