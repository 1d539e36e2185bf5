// Turns a character about the vertical only, so that it faces a point.
#pragma once

#include "platform/engine/objects/scene_object.h"

inline void FaceToward(engine::Transform& self, const engine::Vec3& point) {
  engine::Vec3 toward = point - self.position();
  toward.y = 0.f;
  if (glm::length(toward) < 1e-4f) return;
  self.SetRotation(engine::LookRotation(glm::normalize(toward)));
}
