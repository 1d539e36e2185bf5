/*
 * Works out a light's direction and strength at a point from its object's transform, and lists the
 * light in the RenderRegistry while it is active.
 */
#include "platform/engine/render/light.h"

#include <cmath>

#include "platform/engine/render/render_registry.h"

namespace engine {

Vec3 Light::DirectionAt(const Vec3& point) const {
  if (type == LightType::Directional) return transform().forward();
  const Vec3 d = point - transform().position();
  const float length = glm::length(d);
  // At the light itself there is no direction to normalise, so forward is used.
  return length > 1e-6f ? d / length : transform().forward();
}

float Light::Attenuation(const Vec3& point) const {
  if (type == LightType::Directional) return 1.f;
  if (range <= 0.f) return 0.f;
  const float distance = glm::length(point - transform().position());
  if (distance >= range) return 0.f;
  // coneAngle is the full angle, so 30 cuts off beyond 15 degrees from forward.
  if (type == LightType::Spot && AngleBetween(transform().forward(), DirectionAt(point)) > coneAngle * 0.5f)
    return 0.f;
  // Halfway out, x is 0.5 and the result 0.75 squared, about 0.56.
  const float x = distance / range;
  const float falloff = 1.f - x * x;
  return falloff * falloff;
}

void Light::OnActivate() { RenderRegistry::Of(runtime()).Add(*this); }

void Light::OnDeactivate() {
  if (auto* registry = runtime().findSystem<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace engine
