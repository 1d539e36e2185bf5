/*
 * Appends segments to the frame's list; a ray is turned into its end point and stored as a line.
 */
#include "platform/engine/render/debug_lines.h"

namespace engine {

void DebugLines::DrawLine(const Vec3& start, const Vec3& end, const Color& color) {
  lines_.push_back({start, end, color});
}

void DebugLines::DrawRay(const Vec3& start, const Vec3& direction, const Color& color) {
  DrawLine(start, start + direction, color);
}

}  // namespace engine
