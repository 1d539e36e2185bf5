// Lights. A directional light shines along its object's forward everywhere; a
// point light shines from its object's position out to `range` metres; a spot
// light is a point light limited to a cone of `coneAngle` degrees around its
// forward. Only active, enabled lights shine. `bounceIntensity` scales the
// light a surface passes on to its surroundings (the ambient share the
// renderer adds). Timeline tracks blend these public fields directly.
#pragma once

#include "platform/engine/objects/component.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color{1.f, 0.96f, 0.88f, 1.f};
  float intensity = 1.f;
  float bounceIntensity = 1.f;
  float range = 10.f;       // metres (point and spot)
  float coneAngle = 30.f;   // full cone angle in degrees (spot)

  // Direction the light travels at `point` (unit length).
  Vec3 DirectionAt(const Vec3& point) const;
  // Share of `intensity` that reaches `point`: 1 everywhere for a directional
  // light; for point and spot lights falling smoothly from 1 at the light to
  // 0 at `range`, and 0 outside a spot light's cone.
  float Attenuation(const Vec3& point) const;

  // Listed in the RenderRegistry while active and enabled.
  void OnActivate() override;
  void OnDeactivate() override;
};

}  // namespace engine
