#include "frontend/view_volume.h"

#include <glm/glm.hpp>

namespace frontend {

ViewVolume::ViewVolume(const engine::Mat4& m) {
  const engine::Mat4 rows = glm::transpose(m);
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      // -w <= x <= w, and so on: w + x >= 0 and w - x >= 0.
      const engine::Vec4 plane = rows[3] + (side == 0 ? 1.f : -1.f) * rows[axis];
      planes_[static_cast<size_t>(axis * 2 + side)] = plane / glm::length(engine::Vec3(plane));
    }
}

bool ViewVolume::Touches(const engine::Vec3& centre, float radius) const {
  for (const engine::Vec4& p : planes_)
    if (glm::dot(engine::Vec3(p), centre) + p.w < -radius) return false;
  return true;
}

}  // namespace frontend
