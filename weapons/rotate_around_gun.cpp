#include "weapons/rotate_around_gun.h"

#include "platform/engine/input/input_names.h"
#include "platform/engine/objects/runtime.h"
#include "platform/touch_input.h"

namespace {
constexpr float kIdleSpin = 20.f;  // degrees a second
}

void RotateAroundGun::OnCreate() {
  rotaion = transform().rotation();
  rotationInitilized = true;
}

void RotateAroundGun::OnActivate() {
  if (rotationInitilized) transform().SetRotation(rotaion);
}

void RotateAroundGun::OnFrame() {
  if (!canRotate) return;
  const float dt = runtime().time().deltaTime();
  const float axis = runtime().system<engine::TouchInput>().GetAxis(engine::input_names::kMouseX);
  if (axis != 0.f) transform().Rotate({0.f, axis * speed * dt, 0.f});
  transform().Rotate({0.f, kIdleSpin * dt, 0.f});
}
