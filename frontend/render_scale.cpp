#include "frontend/render_scale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace frontend {
namespace {
// A step up is taken only when the frames it predicts keep this share of the budget.
constexpr double kRaiseMargin = 0.85;
}  // namespace

RenderScale::RenderScale(float highest) { SetHighest(highest); }

void RenderScale::SetHighest(float highest) { highest_ = std::clamp(highest, 0.05f, 1.f); }

double RenderScale::Percentile99() const {
  std::vector<double> times;
  times.reserve(frames_.size());
  for (const auto& frame : frames_) times.push_back(frame.second);
  const size_t index = std::min(times.size() - 1, static_cast<size_t>(std::ceil(0.99 * static_cast<double>(times.size()))) - 1);
  std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(index), times.end());
  return times[index];
}

void RenderScale::AddFrame(double seconds, double now) {
  if (judgedFrom_ < 0.0) judgedFrom_ = now - seconds;
  frames_.emplace_back(now, seconds);
  while (!frames_.empty() && frames_.front().first < now - 1.0) frames_.pop_front();
  // A whole second of frames since the last change, before judging.
  if (now - judgedFrom_ < 1.0) return;
  const double p99 = Percentile99();
  float next = level_;
  if (p99 > kFrameBudgetSeconds) {
    next = std::max(kLowestLevel, level_ - kLevelStep);
  } else if (level_ < 1.f) {
    // The 3D view's cost follows its pixels, the square of the scale.
    const float up = std::min(1.f, level_ + kLevelStep);
    const double ratio = static_cast<double>(up) / static_cast<double>(level_);
    if (p99 * ratio * ratio < kRaiseMargin * kFrameBudgetSeconds) next = up;
  }
  if (next == level_) return;
  level_ = next;
  frames_.clear();
  judgedFrom_ = now;
}

float ScaleCappedAt(int width, int height, double maxPixels) {
  const double pixels = static_cast<double>(std::max(width, 1)) * static_cast<double>(std::max(height, 1));
  return static_cast<float>(std::min(1.0, std::sqrt(maxPixels / pixels)));
}

}  // namespace frontend
