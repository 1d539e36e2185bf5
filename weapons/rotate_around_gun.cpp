/*
 * Spins the model by an idle turn plus any drag, both scaled by frame time, and restores the
 * rotation saved at creation on activation.
 */
#include "weapons/rotate_around_gun.h"

#include "platform/engine/objects/runtime.h"
#include "platform/touch_input.h"

void RotateAroundGun::OnCreate() {
  rotaion = transform().rotation();
  rotationInitilized = true;
}

void RotateAroundGun::OnActivate() {
  // Before OnCreate has run, the saved rotation is still the identity and must not be applied.
  if (rotationInitilized) transform().SetRotation(rotaion);
}

void RotateAroundGun::OnFrame() {
  if (!canRotate) return;
  const float dt = runtime().time().deltaTime();
  const float drag = runtime().system<engine::TouchInput>().GetAxis("Mouse X");
  if (drag != 0.f) transform().Rotate({0.f, drag * speed * dt, 0.f});
  transform().Rotate({0.f, kIdleSpin * dt, 0.f});
}
