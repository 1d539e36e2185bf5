// Debug lines: segments that components ask to have drawn for one frame, a
// ray from a point along a direction or a line between two points. The list
// empties at the start of every frame (the input phase), so the window draws,
// after a frame, exactly what that frame asked for. Reached with
// DebugLines::Of(runtime); a headless run keeps the list and draws nothing.
#pragma once

#include <vector>

#include "platform/engine/objects/runtime.h"

namespace engine {

struct DebugLine {
  Vec3 start{0.f};
  Vec3 end{0.f};
  Color color;
};

class DebugLines : public System {
 public:
  explicit DebugLines(Runtime&) {}
  static DebugLines& Of(Runtime& runtime) { return runtime.system<DebugLines>(); }

  void DrawLine(const Vec3& start, const Vec3& end, const Color& color);
  // From `start` to `start + direction` (the direction's length is the ray's).
  void DrawRay(const Vec3& start, const Vec3& direction, const Color& color);
  const std::vector<DebugLine>& lines() const { return lines_; }

  void OnInput() override { lines_.clear(); }

 private:
  std::vector<DebugLine> lines_;
};

}  // namespace engine
