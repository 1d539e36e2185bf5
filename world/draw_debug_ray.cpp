/*
 * Submits the ray afresh each frame from the object's current pose.
 */
#include "world/draw_debug_ray.h"

#include "platform/engine/render/debug_lines.h"

void DrawDebugRay::OnFrame() {
  engine::DebugLines::Of(runtime()).DrawRay(transform().position(), transform().forward() * kLength, {1.f, 0.f, 0.f, 1.f});
}
