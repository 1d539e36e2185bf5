// The 3D view's resolution scale that holds the frame rate on the `auto`
// graphics setting: the highest scale allowed (1, or less where the view's
// pixels are capped) times a level from 1 down to kLowestLevel. It keeps the
// last second's frame times; when their 99th percentile passes the frame
// budget it lowers the level one step, and when the frames are so quick that
// the next step up would still keep within the budget, with a margin, it
// raises it one step. After a change it waits for a whole
// second of frames at the new scale before it judges again. Plain logic on
// the times it is given; the window feeds it.
#pragma once

#include <deque>
#include <utility>

namespace frontend {

inline constexpr float kLowestLevel = 0.5f;
inline constexpr float kLevelStep = 0.125f;
inline constexpr double kFrameBudgetSeconds = 1.0 / 60.0;

class RenderScale {
 public:
  // `highest`: the scale it starts at and never goes above (1, or less where the view's pixels are capped).
  explicit RenderScale(float highest = 1.f);

  float scale() const { return highest_ * level_; }
  // A new highest scale (the level is kept).
  void SetHighest(float highest);
  // One frame's drawing took `seconds`, ending at `now` (seconds on any steady clock).
  void AddFrame(double seconds, double now);

 private:
  double Percentile99() const;

  float highest_ = 1.f, level_ = 1.f;
  double judgedFrom_ = -1.0;  // frames before this time are not judged (set at a change)
  std::deque<std::pair<double, double>> frames_;  // (end time, seconds) of the last second
};

// The highest scale that keeps a `width` x `height` view within `maxPixels` pixels (at most 1).
float ScaleCappedAt(int width, int height, double maxPixels);

}  // namespace frontend
