/*
 * Takes yaw and pitch once at creation, then places the object behind its target along that fixed
 * direction, setting the rotation at once but easing the position.
 */
#include "weapons/mouse_orbit_script.h"

#include <algorithm>

#include "platform/engine/objects/runtime.h"

void MouseOrbitScript::OnCreate() {
  const engine::Vec3 angles = transform().eulerAngles();
  x = angles.y;
  y = angles.x;
  rigidbody = GetComponent<engine::PhysicsBody>();
  if (rigidbody) rigidbody->SetFreeze(rigidbody->freeze() | engine::BodyFreeze::Rotation);
}

void MouseOrbitScript::OnLateFrame() {
  if (!target) {
    if (position) transform().SetPositionAndRotation(position->transform().position(), position->transform().rotation());
    return;
  }
  const engine::Quat q = engine::FromEuler({y, x, 0.f});
  const engine::Vec3 desired = q * engine::Vec3{0.f, 0.f, -distance} + target->transform().position();
  transform().SetRotation(q);
  // At the default xSpeed of 2, a 0.02 s frame closes 4% of the gap; the clamp stops a long frame
  // from overshooting.
  const float t = std::clamp(xSpeed * runtime().time().deltaTime(), 0.f, 1.f);
  transform().SetPosition(glm::mix(transform().position(), desired, t));
}
