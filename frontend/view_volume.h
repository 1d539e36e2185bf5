// The six planes of a view-projection matrix's clip volume, for telling
// whether a bounding sphere may show through it (so that what lies wholly
// outside is not drawn).
#pragma once

#include <array>

#include "platform/engine/base/math.h"

namespace frontend {

class ViewVolume {
 public:
  explicit ViewVolume(const engine::Mat4& viewProjection);
  // False only when the sphere lies wholly outside one of the planes.
  bool Touches(const engine::Vec3& centre, float radius) const;

 private:
  // Each plane's normal (pointing inside, unit length) and offset.
  std::array<engine::Vec4, 6> planes_;
};

}  // namespace frontend
