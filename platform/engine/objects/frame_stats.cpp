/*
 * Keeps each frame's duration, because percentiles need the whole set, while the means come from
 * running sums. Draw figures have their own frame count, so frames without drawing do not dilute
 * them. Line() computes the figures afresh and joins them into one line of text.
 */
#include "platform/engine/objects/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

void FrameStats::AddFrame(double seconds, std::optional<int> drawCalls, double viewScale, long long triangles) {
  seconds_.push_back(seconds);
  totalSeconds_ += seconds;
  if (drawCalls) {
    drawCalls_ += *drawCalls;
    triangles_ += triangles;
    ++drawnFrames_;
    viewScaleSum_ += viewScale;
    lowestViewScale_ = std::min(lowestViewScale_, viewScale);
  }
}

double FrameStats::meanMilliseconds() const { return seconds_.empty() ? 0.0 : 1000.0 * totalSeconds_ / frames(); }

double FrameStats::percentileMilliseconds(double percent) const {
  if (seconds_.empty()) return 0.0;
  // A copy, because nth_element reorders what it works on and this method is const.
  std::vector<double> sorted = seconds_;
  const double rank = std::ceil(percent / 100.0 * static_cast<double>(sorted.size()));
  // With 50 frames, 99% gives 49.5, rounded up to rank 50, so index 49: the longest frame. The
  // lower clamp keeps 0% from wrapping the unsigned index below zero.
  const size_t index = static_cast<size_t>(std::clamp(rank, 1.0, static_cast<double>(sorted.size()))) - 1;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index), sorted.end());
  return 1000.0 * sorted[index];
}

double FrameStats::framesPerSecond() const { return totalSeconds_ > 0.0 ? frames() / totalSeconds_ : 0.0; }

std::optional<double> FrameStats::drawCallsPerFrame() const {
  if (drawnFrames_ == 0) return std::nullopt;
  return static_cast<double>(drawCalls_) / drawnFrames_;
}

std::string FrameStats::Line() const {
  char buffer[200];
  std::string line = "stats: frames=" + std::to_string(frames());
  std::snprintf(buffer, sizeof buffer, " mean_ms=%.4g p99_ms=%.4g max_ms=%.4g", meanMilliseconds(),
                percentileMilliseconds(99.0), percentileMilliseconds(100.0));
  line += buffer;
  // Empty when no frame was drawn, which also keeps the divisions by drawnFrames_ below from
  // dividing by zero.
  if (auto draws = drawCallsPerFrame()) {
    std::snprintf(buffer, sizeof buffer, " draw_calls_per_frame=%.1f", *draws);
    line += buffer;
    if (triangles_ > 0) {
      std::snprintf(buffer, sizeof buffer, " triangles_per_frame=%.0f", static_cast<double>(triangles_) / drawnFrames_);
      line += buffer;
    }
    std::snprintf(buffer, sizeof buffer, " view_scale_mean=%.3g view_scale_min=%.3g", viewScaleSum_ / drawnFrames_,
                  lowestViewScale_);
    line += buffer;
  }
  std::snprintf(buffer, sizeof buffer, " fps=%.1f", framesPerSecond());
  return line + buffer;
}

}  // namespace engine
