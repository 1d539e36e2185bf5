/*
 * Registers the delay by name, and Explode starts it under that name.
 */
#include "world/destroy_helicopter_after_delay.h"

#include "platform/engine/physics/physics_body.h"

void DestroyHelicopterAfterDelay::OnCreate() { RegisterRoutine("StartDelay", &DestroyHelicopterAfterDelay::StartDelay); }

void DestroyHelicopterAfterDelay::Explode() {
  if (setOff_) return;
  // Set before the wait begins, so a repeated call during it is turned away.
  setOff_ = true;
  StartRoutine("StartDelay");
}

engine::Routine DestroyHelicopterAfterDelay::StartDelay() {
  co_await engine::WaitRealSeconds(1.5f);
  if (obj) obj->AddComponent<engine::PhysicsBody>()->SetMass(100.f);
  if (explosion) explosion->SetActive(true);
}
